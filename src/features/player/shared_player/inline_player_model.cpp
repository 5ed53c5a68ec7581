/*
 * Joins the engine's status, the overlay feed and three single-shot timers into the properties the
 * in-page view binds to. Work begins in start(), which creates the feed and timers; until then an
 * engine is only remembered, and the actions guarded by mounted() do nothing. From then on each
 * status change passes through onStatus(), while taps and drags change local state, send detached
 * commands to the engine and emit changed(). After dispose() the guarded actions do nothing again.
 */
#include "features/player/shared_player/inline_player_model.h"

#include "core/player/video_view.h"
#include "core/settings/app_settings_store.h"
#include "features/player/shared_player/inline_player_rules.h"
#include "features/player/watch_providers.h"
#include "features/player/windows/player_bar_rules.h"
#include "features/player/windows/player_status_view.h"
#include "features/player/windows/win_player_screen_rules.h"
#include "toolkit/async/detached.h"
#include "ui/dialogs/open_modal.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QStyleHints>

namespace tavirelo::player {

namespace {

}  // namespace

InlinePlayerModel::InlinePlayerModel(QObject* parent) : QObject(parent) {
    // Bindings can read the status before the start, so it holds the neutral map from the
    // beginning.
    status_ = playerStatusForView(neutralPlayerStatus(), {});
}

InlinePlayerModel::~InlinePlayerModel() {
    dispose();
}

// QML calls this once the initial properties are set. Without a provider scope the model runs on
// the system clock and has no thumbnail loader.
void InlinePlayerModel::componentComplete() {
    if (ProviderScope* scope = ProviderScope::ofQmlObject(this))
        start(scope->read(watchSessionClockProvider), scope->read(thumbnailTrackLoaderProvider));
    else
        start(SessionClock::system(), nullptr);
}

void InlinePlayerModel::start(SessionClock clock, std::shared_ptr<const ThumbnailTrackLoader> loader) {
    // The feed doubles as the mark that the start has happened; a model disposed before its start
    // stays unstarted.
    if (feed_ || disposed_) return;
    loader_ = std::move(loader);
    feed_ = new PlayerOverlayFeed(clock, this);
    connect(feed_, &PlayerOverlayFeed::changed, this, &InlinePlayerModel::changed);
    TimerFactory& timers = clock.timers();
    hideTimer_ = timers.createSingleShot(this, [this] { onHideTimer(); });
    flashTimer_ = timers.createSingleShot(this, [this] {
        flashText_.reset();
        emit changed();
    });
    // Runs when no second tap came within the double-click time. Controls are hidden only over
    // playing video; in other states the tap pokes.
    tapTimer_ = timers.createSingleShot(this, [this] {
        if (controlsVisible_ && engineStatus().state == PlayerState::playing) {
            hideTimer_->stop();
            controlsVisible_ = false;
            emit changed();
            return;
        }
        poke();
    });
    // An engine set before the start was stored without a listener, a status pass or engineSet(),
    // so all three are made up for here.
    if (engine_) statusConnection_ = connect(engine_, &DesktopPlayerEngine::statusChanged, this, &InlinePlayerModel::onStatus);
    onStatus();
    scheduleHide();
    if (engine_) emit engineSet();
}

void InlinePlayerModel::setEngine(DesktopPlayerEngine* engine) {
    if (engine_ == engine || disposed_) return;
    engine_ = engine;
    // No timers or feed exist yet, and onStatus() uses the feed unchecked.
    if (!feed_) return;  // the start follows it
    QObject::disconnect(statusConnection_);
    if (engine_) statusConnection_ = connect(engine_, &DesktopPlayerEngine::statusChanged, this, &InlinePlayerModel::onStatus);
    feed_->setTuLuyenEngine(engine_);
    onStatus();
    emit engineSet();
}

void InlinePlayerModel::setView(QQuickItem* view) {
    if (view_ == view) return;
    view_ = view;
    emit changed();
}

// Without an engine, or once it is destroyed and the QPointer is null, callers read the neutral
// status and need no check of their own.
const DesktopPlayerStatus& InlinePlayerModel::engineStatus() const {
    return engine_ ? engine_->status() : neutralPlayerStatus();
}

// Needs the feed, so it is reached only after the start. changed() comes last, when the feed and
// the status map already agree with the new status.
void InlinePlayerModel::onStatus() {
    const DesktopPlayerStatus& status = engineStatus();
    feed_->checkResumeNotice(engine_, status.request);
    feed_->loadThumbnails(status.request.value_or(PlaybackRequest{}), loader_);
    feed_->syncTuLuyen(tuLuyenShownFor(status), engine_);
    status_ = playerStatusForView(status, {});
    emit changed();
}

QVariantMap InlinePlayerModel::overlay() const {
    return statusOverlayFor(engineStatus());
}

bool InlinePlayerModel::controlsShown() const {
    const PlayerState state = engineStatus().state;
    const bool active = state == PlayerState::playing || state == PlayerState::buffering;
    // The flag counts only while playing or buffering: a paused video shows its controls even
    // after the flag was cleared, and a drag holds them in any state.
    return controlsVisible_ || !active || dragFraction_;
}

bool InlinePlayerModel::spinner() const {
    return spinnerShownFor(engineStatus());
}

bool InlinePlayerModel::skipIntroShown() const {
    return skipIntroShownFor(engineStatus(), engineStatus().request.value_or(PlaybackRequest{}));
}

QVariant InlinePlayerModel::flashText() const {
    // A variant holding nullptr reaches QML as null, whereas an empty QVariant would arrive as
    // undefined.
    return flashText_ ? QVariant(*flashText_) : QVariant::fromValue(nullptr);
}

QVariant InlinePlayerModel::dragFraction() const {
    return dragFraction_ ? QVariant(*dragFraction_) : QVariant::fromValue(nullptr);
}

QVariant InlinePlayerModel::resumeNoticeSec() const {
    return feed_ ? feed_->resumeNoticeSec() : QVariant::fromValue(nullptr);
}

TuLuyenBar* InlinePlayerModel::tuLuyen() const {
    return feed_ ? feed_->tuLuyen() : nullptr;
}

bool InlinePlayerModel::hasThumbnails() const {
    return feed_ && feed_->hasThumbnails();
}

QVariantMap InlinePlayerModel::mediaHeaders() const {
    return headersForView(engineStatus().request.value_or(PlaybackRequest{}).headers);
}

QVariant InlinePlayerModel::thumbnailAt(double ms) const {
    return feed_ ? feed_->thumbnailAt(ms) : QVariant::fromValue(nullptr);
}

void InlinePlayerModel::poke() {
    if (!mounted()) return;
    if (!controlsVisible_) {
        controlsVisible_ = true;
        emit changed();
    }
    // Restarted even when the controls were already visible, so the 3 s count from the latest
    // poke.
    scheduleHide();
}

void InlinePlayerModel::scheduleHide() {
    if (mounted()) hideTimer_->start(kHideAfter);
}

void InlinePlayerModel::onHideTimer() {
    // A drag ends the wait without a new timer; endDrag() schedules the next one.
    if (!mounted() || dragFraction_) return;
    // A menu or a question over the view keeps the controls for when it goes.
    if (view_ && !ui::isViewCurrent(*view_)) {
        // Looks again after another 3 s, since the closing of whatever lies on top is not
        // signalled here.
        scheduleHide();
        return;
    }
    if (engineStatus().state == PlayerState::playing && controlsVisible_) {
        controlsVisible_ = false;
        emit changed();
    }
}

void InlinePlayerModel::tapVideo() {
    // The wait is the platform's double-click interval; doubleTapVideo() stops the timer within
    // it, so the single tap's action never runs.
    if (mounted()) tapTimer_->start(std::chrono::milliseconds(QGuiApplication::styleHints()->mouseDoubleClickInterval()));
}

// The scope's gesture settings win; the step carried by the request serves only a model without a
// scope.
int InlinePlayerModel::seekStepSec() const {
    if (ProviderScope* scope = ProviderScope::ofQmlObject(this))
        return scope->read(settings::playerGestureSettingsProvider).seekStepSec();
    return engineStatus().request.value_or(PlaybackRequest{}).gestures.seekStepSec();
}

void InlinePlayerModel::doubleTapVideo(double x, double width) {
    if (!mounted()) return;
    // Stopped before the position is judged, so a double tap that yields no seek does not toggle
    // the controls either.
    tapTimer_->stop();
    const std::optional<int> delta = doubleTapSeekDelta(x, width, seekStepSec());
    if (!delta || !engine_) return;
    runDetached(engine_->seekBy(*delta));
    flashText_ = seekFlashText(*delta);
    // A backward step, say −10, is flashed on the left, a forward one on the right.
    flashOnLeft_ = *delta < 0;
    flashTimer_->start(kFlashTime);
    emit changed();
}

void InlinePlayerModel::playOrPause() {
    if (!mounted()) return;
    if (engine_) runDetached(engine_->playOrPause());
    poke();
}

void InlinePlayerModel::skipIntro() {
    if (!mounted()) return;
    if (engine_) runDetached(engine_->skipIntro());
    poke();
}

void InlinePlayerModel::resumeFromStart() {
    if (!mounted()) return;
    // The notice goes at once, without waiting for the seek and even when there is no engine.
    feed_->dismissResumeNotice();
    emit changed();
    if (engine_) runDetached(engine_->seekTo(0));
    poke();
}

void InlinePlayerModel::toggleSubtitles() {
    if (!mounted()) return;
    if (engine_) runDetached(engine_->setSubtitlesEnabled(!engineStatus().subtitlesEnabled));
    poke();
}

void InlinePlayerModel::tapSeekBar(double fraction) {
    if (!mounted()) return;
    // No target means no seek, but the tap still pokes the controls.
    const std::optional<double> target = seekTargetSec(fraction, engineStatus().durationSec);
    if (engine_ && target) runDetached(engine_->seekTo(*target));
    poke();
}

// Only the fraction changes during a drag; the engine is not asked to seek until endDrag().
void InlinePlayerModel::startDrag(double fraction) {
    if (!mounted()) return;
    hideTimer_->stop();
    dragFraction_ = fraction;
    emit changed();
}

void InlinePlayerModel::moveDrag(double fraction) {
    // Moves that arrive after cancelDrag() are ignored rather than starting a new drag.
    if (!mounted() || !dragFraction_) return;
    dragFraction_ = fraction;
    emit changed();
}

void InlinePlayerModel::endDrag() {
    if (!mounted()) return;
    // Taken and cleared before the seek, so a status change during it already sees no drag. After
    // a cancelled drag there is no value and nothing is sought.
    const std::optional<double> last = std::exchange(dragFraction_, std::nullopt);
    const std::optional<double> target = last ? seekTargetSec(*last, engineStatus().durationSec) : std::nullopt;
    if (engine_ && target) runDetached(engine_->seekTo(*target));
    scheduleHide();
    emit changed();
}

// Drops the drag without seeking, so playback stays where it was.
void InlinePlayerModel::cancelDrag() {
    if (!mounted() || !dragFraction_) return;
    dragFraction_.reset();
    emit changed();
}

// Stops the countdown without touching the flag; menuClosed() pokes and so starts a full 3 s
// again.
void InlinePlayerModel::menuOpened() {
    if (mounted()) hideTimer_->stop();
}

void InlinePlayerModel::retryAfterError() {
    const DesktopPlayerStatus& status = engineStatus();
    // The address comes from the status's request, so without one there is nothing to retry.
    if (mounted() && engine_ && status.request) runDetached(engine_->replaceUrl(status.request->url, status.positionSec));
}

QQuickItem* InlinePlayerModel::buildVideo(QQuickItem* parent) {
    // The earlier view is handed over for replacement; the QPointer is null if that item was
    // already destroyed.
    video_ = replaceVideoView(video_, engine_, parent);
    return video_;
}

void InlinePlayerModel::dispose() {
    if (disposed_) return;
    // Set first, so that mounted() is false for anything called while the rest is stopped.
    disposed_ = true;
    QObject::disconnect(statusConnection_);
    // Before the start there are no timers to stop. The destructor comes through here too.
    if (!feed_) return;
    hideTimer_->stop();
    flashTimer_->stop();
    tapTimer_->stop();
    feed_->dispose();
}

}  // namespace tavirelo::player
