/*
 * Drives the desktop player screen: it joins the engine, the host's inputs and the viewer's
 * actions into state that views read again on changed(). The first setInputs() starts the screen,
 * and later calls swap inputs or the engine in place. Engine status changes pass through
 * onStatus(), which updates the derived parts and rebuilds the cached status map. Viewer actions
 * go the other way, as detached engine tasks or host callbacks. dispose() ends it once, and many
 * actions check mounted() first.
 */
#include "features/player/windows/win_player_screen_model.h"

#include "core/player/video_view.h"
#include "core/settings/app_settings_store.h"
#include "features/netquality/net_quality_view.h"
#include "features/player/shared/previous_episode.h"
#include "features/player/windows/player_key_filter.h"
#include "features/player/windows/player_keyboard.h"
#include "features/player/windows/player_status_view.h"
#include "features/player/windows/win_player_screen_rules.h"
#include "toolkit/async/detached.h"
#include "ui/dialogs/open_modal.h"

namespace tavirelo::player {

using namespace Qt::StringLiterals;

namespace {

constexpr std::chrono::milliseconds kVolumeFlashTime{1200};

// Distinct samples differ in some figure (bytes and waits only grow), so equal figures are the sample fed last.
bool sameStats(const PlayerStats& a, const PlayerStats& b) {
    return a.kbps == b.kbps && a.bufferedSec == b.bufferedSec && a.stallCount == b.stallCount && a.waitMs == b.waitMs
        && a.networkBytes == b.networkBytes;
}

std::optional<QString> previousEpisodeOf(const QList<PlayerEpisodeItem>& episodes, const std::optional<QString>& currentId) {
    return currentId ? previousEpisodeIdOf(episodes, *currentId) : std::nullopt;
}

QVariant optionalText(const std::optional<QString>& text) {
    return text ? QVariant(*text) : QVariant::fromValue(nullptr);
}

}  // namespace

WinPlayerScreenModel::WinPlayerScreenModel(QObject* parent) : QObject(parent) {
    // Gives the views a complete status map to bind to before the first setInputs().
    refreshStatus();
}

WinPlayerScreenModel::~WinPlayerScreenModel() {
    dispose();
}

void WinPlayerScreenModel::setView(QQuickItem* view) {
    if (view_ == view) return;
    view_ = view;
    emit changed();
}

void WinPlayerScreenModel::setInputs(WinPlayerScreenInputs inputs) {
    if (life_.isDisposed()) return;
    // Compared before the move, since afterwards inputs_ already holds the new engine and the
    // change could not be seen.
    const bool otherEngine = inputs.engine != inputs_.engine;
    inputs_ = std::move(inputs);
    if (!started_) {
        start();
        return;
    }
    if (otherEngine) {
        // The parts tied to one engine have to move over: the status connection, the feed, and the
        // pre-buffer wait, which keeps a plain reference to its engine and so is made anew.
        listenTo(inputs_.engine);
        makePreBufferWait();
        feed_->setTuLuyenEngine(inputs_.engine);
        emit engineSet();
    }
    syncTuLuyen();
    feedTracker();
    loadThumbnails();
    refreshStatus();
    emit changed();
}

// Runs once, from the first setInputs(). Opening the stream and entering fullscreen belong here so
// that later inputs do not repeat them.
void WinPlayerScreenModel::start() {
    started_ = true;
    TimerFactory& timers = inputs_.clock.timers();
    hideTimer_ = timers.createSingleShot(this, [this] { onHideTimer(); });
    volumeFlashTimer_ = timers.createSingleShot(this, [this] {
        if (!mounted()) return;
        volumeFlash_.reset();
        emit changed();
    });
    // Made ahead of the calls below because loadThumbnails(), checkResumeNotice() and
    // syncTuLuyen() use feed_ without a null check.
    feed_ = new PlayerOverlayFeed(inputs_.clock, this);
    connect(feed_, &PlayerOverlayFeed::changed, this, &WinPlayerScreenModel::changed);
    makePreBufferWait();
    feedTracker();
    loadThumbnails();
    checkResumeNotice();
    listenTo(inputs_.engine);
    syncTuLuyen();
    keyboard_ = new PlayerKeyboard(*this, timers, previousEpisodeOf, this);
    keyFilter_ = std::make_unique<PlayerKeyFilter>(*keyboard_);
    // Opening comes after listenTo(), so the status changes it causes reach onStatus().
    if (inputs_.openOnStart && inputs_.engine) runDetached(inputs_.engine->open(inputs_.request));
    if (inputs_.startFullscreen) {
        // The flag follows the request, not the window: it is set before enter() runs, and also
        // when there is no window control.
        fullscreen_ = true;
        if (WindowFullscreen* control = inputs_.fullscreen) runDetached(control->enter());
    }
    refreshStatus();
    scheduleHide();
    emit changed();
    if (inputs_.engine) emit engineSet();
}

void WinPlayerScreenModel::listenTo(DesktopPlayerEngine* engine) {
    // Dropping an unset or already dropped connection does nothing, so the first call needs no
    // special case. A null engine just leaves the screen without status changes.
    QObject::disconnect(statusConnection_);
    if (engine) statusConnection_ = connect(engine, &DesktopPlayerEngine::statusChanged, this, &WinPlayerScreenModel::onStatus);
}

void WinPlayerScreenModel::makePreBufferWait() {
    // Deleting a running wait cancels it without resuming. The pointer is cleared at once because
    // with no engine the method returns here, and onStatus() tests it.
    delete preBuffer_;
    preBuffer_ = nullptr;
    if (!inputs_.engine) return;
    preBuffer_ = new PreBufferWait(*inputs_.engine, inputs_.clock.timers(), this);
    connect(preBuffer_, &PreBufferWait::changed, this, &WinPlayerScreenModel::changed);
}

void WinPlayerScreenModel::syncTuLuyen() {
    feed_->syncTuLuyen(tuLuyenShownFor(engineStatus()), inputs_.engine);
}

void WinPlayerScreenModel::onStatus() {
    feedTracker();
    loadThumbnails();
    if (preBuffer_) preBuffer_->check();
    checkResumeNotice();
    syncTuLuyen();
    // The map is a cached copy, so it is rebuilt before the signal that makes the views read it
    // again.
    refreshStatus();
    emit changed();
}

void WinPlayerScreenModel::refreshStatus() {
    status_ = playerStatusForView(engineStatus(), inputs_.request);
}

// The reference belongs to the engine or to the static neutral status. Read it at once rather than
// keep it across a change of inputs.
const DesktopPlayerStatus& WinPlayerScreenModel::engineStatus() const {
    return inputs_.engine ? inputs_.engine->status() : neutralPlayerStatus();
}

PlaybackRequest WinPlayerScreenModel::currentRequest() const {
    // The engine's own request wins as soon as it has one. playerStatusForView() follows the same
    // rule, so this code and the views speak of the same request.
    return engineStatus().request.value_or(inputs_.request);
}

void WinPlayerScreenModel::feedTracker() {
    const DesktopPlayerStatus& status = engineStatus();
    const PlaybackRequest request = currentRequest();
    // Movie and episode decide whether the tracker is kept. Another variant or address of the same
    // episode keeps its samples, and only the bitrate is updated.
    const QString key = request.movieId + u'/' + request.episodeId;
    // A positive figure from the host wins: 4000 from the host and 3500 from the engine give 4000,
    // while 0 from the host gives 3500.
    const double bitrate = inputs_.sourceKbps > 0 ? inputs_.sourceKbps : status.sourceBitrateKbps;
    if (tracker_ && trackerKey_ == key) {
        if (tracker_->bitrateKbps() != bitrate) tracker_->setBitrate(bitrate);
    } else {
        trackerKey_ = key;
        tracker_.emplace(bitrate);
        // Forgetting the last sample lets the new tracker take its first one even if the figures
        // happen to be equal.
        lastStats_.reset();
        reading_.reset();
    }
    // Many status changes carry the statistics already seen. Such a sample is skipped, or the
    // tracker would get the same figures again under a later time.
    if (status.stats && !(lastStats_ && sameStats(*lastStats_, *status.stats))) {
        lastStats_ = status.stats;
        reading_ = tracker_->add(*status.stats, inputs_.clock.now());
    }
}

void WinPlayerScreenModel::loadThumbnails() {
    feed_->loadThumbnails(currentRequest(), inputs_.thumbnailLoader);
}

QVariantMap WinPlayerScreenModel::mediaHeaders() const {
    return headersForView(currentRequest().headers);
}

QVariant WinPlayerScreenModel::thumbnailAt(double ms) const {
    // feed_ does not exist until start(), and a view may ask earlier.
    return feed_ ? feed_->thumbnailAt(ms) : QVariant::fromValue(nullptr);
}

void WinPlayerScreenModel::checkResumeNotice() {
    const DesktopPlayerEngine* engine = inputs_.engine;
    std::optional<PlaybackRequest> request = engine ? engine->status().request : std::nullopt;
    // start() gets here before the engine is opened, so the request about to be opened is used. A
    // screen that does not open the stream itself waits for the engine to report one.
    if (!request && inputs_.openOnStart) request = inputs_.request;
    feed_->checkResumeNotice(engine, request);
}

bool WinPlayerScreenModel::isRouteCurrent() const {
    // With no view set the screen counts as current, so the controls can still hide.
    return !view_ || ui::isViewCurrent(*view_);
}

PlayerGestureSettings WinPlayerScreenModel::gestures() const {
    // Inside a provider scope the stored settings are read on each call; outside one, the gestures
    // that came with the request apply.
    if (ProviderScope* scope = ProviderScope::ofQmlObject(this)) return scope->read(settings::playerGestureSettingsProvider);
    return currentRequest().gestures;
}

bool WinPlayerScreenModel::controlsShown() const {
    return controlsShownFor(controlsFlag_, subPanelOpen_, engineStatus().state);
}

QVariantMap WinPlayerScreenModel::overlay() const {
    return statusOverlayFor(engineStatus());
}

bool WinPlayerScreenModel::centerButtonShown() const {
    return centerButtonShownFor(engineStatus(), controlsShown(), subPanelOpen_);
}

bool WinPlayerScreenModel::skipIntroShown() const {
    return skipIntroShownFor(engineStatus(), currentRequest());
}

QVariant WinPlayerScreenModel::volumeFlash() const {
    return volumeFlash_ ? QVariant(*volumeFlash_) : QVariant::fromValue(nullptr);
}

// Host callbacks reach the views only as booleans, enough to show or hide a control; the call
// itself comes back through the model's methods. canStyleSubtitles keeps three answers: true,
// false, and null when the host gave none.
QVariantMap WinPlayerScreenModel::host() const {
    QVariantList episodes;
    for (const PlayerEpisodeItem& episode : inputs_.episodes)
        episodes.append(QVariantMap{{u"id"_s, episode.id}, {u"title"_s, episode.title}});
    return {
        {u"variants"_s, variantsForView(inputs_.variants)},
        {u"variantId"_s, optionalText(inputs_.variantId)},
        {u"canStyleSubtitles"_s,
         inputs_.canStyleSubtitles ? QVariant(*inputs_.canStyleSubtitles) : QVariant::fromValue(nullptr)},
        {u"episodes"_s, episodes},
        {u"currentEpisodeId"_s, inputs_.currentEpisodeId.value_or(QString())},
        {u"canSelectEpisode"_s, !inputs_.episodes.isEmpty() && inputs_.onSelectEpisode},
        {u"nextEpisodeTitle"_s, optionalText(inputs_.nextEpisodeTitle)},
        {u"minimisable"_s, bool(inputs_.onMinimize)},
        {u"offline"_s, inputs_.offline},
        {u"networkKind"_s, netquality::netKindKey(inputs_.networkKind)},
        {u"serverLabel"_s, inputs_.serverLabel},
        {u"canLighter"_s, bool(inputs_.onLighterVariant)},
        {u"canDownload"_s, bool(inputs_.onDownload)},
        {u"canSpeedTest"_s, bool(inputs_.onSpeedTest)},
        {u"mirrorLabel"_s, optionalText(inputs_.mirrorLabel)},
        {u"nextMirrorLabel"_s, optionalText(inputs_.nextMirrorLabel)},
        {u"canSwitchMirror"_s, bool(inputs_.onSwitchMirror)},
    };
}

QVariant WinPlayerScreenModel::subtitleFlash() const {
    return optionalText(subtitleFlash_);
}

ProviderScope* WinPlayerScreenModel::providerScope() const {
    return ProviderScope::ofQmlObject(this);
}

void WinPlayerScreenModel::upNextPlayNow() {
    if (inputs_.upNext) inputs_.upNext->playNow();
}

void WinPlayerScreenModel::upNextCancel() {
    if (inputs_.upNext) inputs_.upNext->cancel();
}

void WinPlayerScreenModel::playNextEpisode() {
    // Called through a local copy, as the other host callbacks are: the handler may hand in new
    // inputs, and replacing inputs_ would otherwise destroy the function while it runs.
    if (const std::function<void()> onNext = inputs_.onNextEpisode) onNext();
}

void WinPlayerScreenModel::selectEpisode(const QString& episodeId) {
    if (const std::function<void(const QString&)> onSelect = inputs_.onSelectEpisode) onSelect(episodeId);
}

void WinPlayerScreenModel::setSubtitleFlash(const std::optional<QString>& text) {
    subtitleFlash_ = text;
    emit changed();
}

// Also while the screen ends: the host re-applies the style the last subtitle keys stored.
void WinPlayerScreenModel::runSubtitlePanelClosed() {
    if (const std::function<void()> onClosed = inputs_.onSubtitlePanelClosed) onClosed();
}

QVariantMap WinPlayerScreenModel::networkReading() const {
    return reading_ ? netquality::readingForView(*reading_) : QVariantMap();
}

// Counts as viewer activity. The signal goes out only when the controls were hidden, but the hide
// delay is set again on each call, so steady pointer movement keeps them up.
void WinPlayerScreenModel::poke() {
    if (!mounted()) return;
    if (!controlsFlag_) {
        controlsFlag_ = true;
        emit changed();
    }
    scheduleHide();
}

void WinPlayerScreenModel::scheduleHide() {
    if (mounted()) hideTimer_->start(inputs_.hideAfter);
}

void WinPlayerScreenModel::onHideTimer() {
    if (!mounted()) return;
    // A page or a question over the screen keeps the controls for when it goes.
    if (!isRouteCurrent()) {
        scheduleHide();
        return;
    }
    // A timer that lapses while paused or with one of these panels open hides nothing. The next
    // poke(), or closing the subtitle or episode panel, sets it again.
    if (engineStatus().state == PlayerState::playing && !networkPanelOpen_ && !subPanelOpen_ && controlsFlag_) {
        controlsFlag_ = false;
        emit changed();
    }
}

void WinPlayerScreenModel::stepVolume(int steps) {
    DesktopPlayerEngine* engine = inputs_.engine;
    if (steps == 0 || !engine || !mounted()) return;
    const bool muted = engine->status().muted;
    // Muted counts as volume 0, so the first step up starts from silence instead of jumping back
    // to the stored volume. A step down while muted lifts the mute as well.
    const double volume = volumeAfterSteps(steps, muted ? 0 : engine->status().volume);
    if (muted) runDetached(engine->setMuted(false));
    runDetached(engine->setVolume(volume));
    volumeFlash_ = volume;
    volumeFlashTimer_->start(kVolumeFlashTime);
    emit changed();
}

void WinPlayerScreenModel::toggleFullscreen() {
    if (!mounted()) return;
    // When the host can minimise, this action means that instead; minimize() takes the window out
    // of fullscreen itself.
    if (inputs_.onMinimize) {
        minimize();
        return;
    }
    fullscreen_ = !fullscreen_;
    emit changed();
    // The flag has already been flipped, so here it names the mode to go to.
    if (WindowFullscreen* control = inputs_.fullscreen) runDetached(fullscreen_ ? control->enter() : control->exit());
}

QCoro::Task<> WinPlayerScreenModel::exitFullscreenTask() {
    if (!fullscreen_) co_return;
    // Cleared before the wait, so a second call while the window is still changing returns at
    // once.
    fullscreen_ = false;
    emit changed();
    if (WindowFullscreen* control = inputs_.fullscreen) co_await control->exit();
}

void WinPlayerScreenModel::exitFullscreen() {
    if (mounted()) runDetached(exitFullscreenTask());
}

void WinPlayerScreenModel::minimize() {
    if (!mounted()) return;
    // Detached, so the host's handler does not wait for the window to finish leaving fullscreen.
    runDetached(exitFullscreenTask());
    if (const std::function<void()> onMinimize = inputs_.onMinimize) onMinimize();
}

void WinPlayerScreenModel::exit() {
    if (mounted()) runDetached(leave());
}

// Leaves in a fixed order: close the engine, leave fullscreen, then tell the host, or emit
// popRequested() when it gave no handler.
QCoro::Task<> WinPlayerScreenModel::leave() {
    // A second exit() while the first is still closing the engine does nothing.
    if (leaving_) co_return;
    leaving_ = true;
    // The model may end during either wait below. The token can still be asked afterwards, and
    // must be before a member is touched.
    const AliveToken alive = life_.alive();
    if (const QPointer<DesktopPlayerEngine> engine = inputs_.engine) {
        // A failed close must not keep the viewer on the screen.
        try {
            co_await engine->close();
        } catch (...) {
            qWarning("player: closing the engine on leaving failed");
        }
        if (!alive) co_return;
    }
    co_await exitFullscreenTask();
    if (!alive) co_return;
    if (const std::function<void()> onClose = inputs_.onClose) onClose();
    else emit popRequested();
}

void WinPlayerScreenModel::toggleSubPanel() {
    if (!mounted()) return;
    // Goes through closeSubPanel() because closing also has to tell the host and set the hide
    // timer.
    if (subPanelOpen_) {
        closeSubPanel();
        return;
    }
    subPanelOpen_ = true;
    networkPanelOpen_ = false;
    // No hide is scheduled, since onHideTimer() leaves the controls alone while this panel is
    // open.
    controlsFlag_ = true;
    emit changed();
}

void WinPlayerScreenModel::closeSubPanel() {
    if (!mounted() || !subPanelOpen_) return;
    subPanelOpen_ = false;
    emit changed();
    // The host hears of it after the flag has changed, so a handler that asks the model finds the
    // panel closed. scheduleHide() then checks mounted() again, as the handler has run in between.
    if (const std::function<void()> onClosed = inputs_.onSubtitlePanelClosed) onClosed();
    scheduleHide();
}

void WinPlayerScreenModel::toggleNetworkPanel() {
    if (!mounted()) return;
    networkPanelOpen_ = !networkPanelOpen_;
    emit changed();
    poke();
}

void WinPlayerScreenModel::closeNetworkPanel() {
    if (!mounted() || !networkPanelOpen_) return;
    networkPanelOpen_ = false;
    emit changed();
}

void WinPlayerScreenModel::openEpisodePanel() {
    // The same two conditions make up canSelectEpisode in host(), so a view that follows it offers
    // the panel only when it can open.
    if (!mounted() || inputs_.episodes.isEmpty() || !inputs_.onSelectEpisode) return;
    // Closed through its own method so that the host's handler runs; it returns at once if the
    // panel is not open.
    closeSubPanel();
    episodePanelOpen_ = true;
    networkPanelOpen_ = false;
    emit changed();
}

void WinPlayerScreenModel::closeEpisodePanel() {
    if (!mounted() || !episodePanelOpen_) return;
    episodePanelOpen_ = false;
    emit changed();
    scheduleHide();
}

void WinPlayerScreenModel::setListOpen(bool open) {
    if (listOpen_ == open) return;
    listOpen_ = open;
    // A signal of its own, so opening a list does not make the views read again all that hangs on
    // changed().
    emit listOpenChanged();
}

void WinPlayerScreenModel::back() {
    if (inputs_.onMinimize) minimize();
    else exit();
}

void WinPlayerScreenModel::seekBy(double seconds) {
    // The task runs detached and its result is not awaited; what it changes comes back through the
    // engine's status.
    if (mounted() && inputs_.engine) runDetached(inputs_.engine->seekBy(seconds));
}

void WinPlayerScreenModel::seekTo(double seconds) {
    if (mounted() && inputs_.engine) runDetached(inputs_.engine->seekTo(seconds));
}

void WinPlayerScreenModel::setVolume(double volume) {
    if (mounted() && inputs_.engine) runDetached(inputs_.engine->setVolume(volume));
}

void WinPlayerScreenModel::setRate(double rate) {
    if (mounted() && inputs_.engine) runDetached(inputs_.engine->setRate(rate));
}

void WinPlayerScreenModel::selectAudioTrack(const QString& id) {
    if (mounted() && inputs_.engine) runDetached(inputs_.engine->selectAudioTrack(id));
}

void WinPlayerScreenModel::setSubtitlesEnabled(bool enabled) {
    if (mounted() && inputs_.engine) runDetached(inputs_.engine->setSubtitlesEnabled(enabled));
}

void WinPlayerScreenModel::selectVariant(const QString& id) {
    // Looked up in the current inputs, so an id from a list that has since been replaced is
    // ignored.
    const PlayerVariantOption* found = variantById(inputs_.variants, id);
    if (!found) return;
    if (const std::function<void(const PlayerVariantOption&)> onSelect = inputs_.onSelectVariant) onSelect(*found);
}

void WinPlayerScreenModel::startBufferWait() {
    if (!mounted() || !preBuffer_) return;
    // Closed first because start() emits changed() itself, and the views would otherwise see the
    // wait and the open panel together.
    networkPanelOpen_ = false;
    preBuffer_->start();
    emit changed();
}

void WinPlayerScreenModel::lighterVariant() {
    closeNetworkPanel();
    if (const std::function<void()> onLighter = inputs_.onLighterVariant) onLighter();
}

void WinPlayerScreenModel::download() {
    if (const std::function<void()> onDownload = inputs_.onDownload) onDownload();
}

void WinPlayerScreenModel::speedTest() {
    if (const std::function<void()> onSpeedTest = inputs_.onSpeedTest) onSpeedTest();
}

void WinPlayerScreenModel::switchMirror() {
    closeNetworkPanel();
    if (const std::function<void()> onSwitch = inputs_.onSwitchMirror) onSwitch();
}

void WinPlayerScreenModel::hoverAt(qreal x, qreal y) {
    const QPointF at(x, y);
    // Hover events can repeat under a resting pointer, for example when items move beneath it.
    // Counting those as activity would keep the controls from hiding.
    if (lastHover_ == at) return;
    lastHover_ = at;
    poke();
}

void WinPlayerScreenModel::tapVideo() {
    if (!mounted()) return;
    // With the network panel open a click only closes it, and playback is left as it is until the
    // next click.
    if (networkPanelOpen_) {
        closeNetworkPanel();
        return;
    }
    playOrPause();
}

void WinPlayerScreenModel::wheelOverVideo(int angleDeltaY) {
    // Only the direction counts: deltas of 120 and 360 are both one step up. A delta of 0, as in a
    // sideways scroll, just shows the controls.
    if (angleDeltaY != 0) stepVolume(angleDeltaY > 0 ? 1 : -1);
    poke();
}

void WinPlayerScreenModel::playOrPause() {
    if (!mounted()) return;
    if (inputs_.engine) runDetached(inputs_.engine->playOrPause());
    poke();
}

void WinPlayerScreenModel::skipIntro() {
    if (!mounted()) return;
    if (inputs_.engine) runDetached(inputs_.engine->skipIntro());
    poke();
}

void WinPlayerScreenModel::resumeFromStart() {
    if (!mounted()) return;
    feed_->dismissResumeNotice();
    emit changed();
    if (inputs_.engine) runDetached(inputs_.engine->seekTo(0));
    poke();
}

void WinPlayerScreenModel::retryAfterError() {
    // Passes the same address with the last reported position, so that the retry can pick up where
    // playback failed.
    if (mounted() && inputs_.engine) runDetached(inputs_.engine->replaceUrl(currentRequest().url, engineStatus().positionSec));
}

void WinPlayerScreenModel::switchAfterError() {
    if (!mounted()) return;
    if (const std::function<void()> onSwitch = inputs_.onSwitchAfterError) onSwitch();
}

QQuickItem* WinPlayerScreenModel::buildVideo(QQuickItem* parent) {
    // The previous view is handed over along with the current engine, and video_ keeps only the
    // result.
    video_ = replaceVideoView(video_, inputs_.engine, parent);
    return video_;
}

void WinPlayerScreenModel::dispose() {
    // The destructor calls this too, so after an explicit dispose() the second run must stop here.
    if (life_.isDisposed()) return;
    // Before start() there are no timers, feed or keyboard, and the steps below use them without
    // null checks.
    if (!started_) {
        life_.dispose();
        return;
    }
    hideTimer_->stop();
    // Going away ends the pre-buffer wait without resuming.
    delete preBuffer_;
    preBuffer_ = nullptr;
    feed_->dispose();
    // Drops the subtitle flash and runs a pending re-application at once.
    keyboard_->flushOnDispose();
    volumeFlashTimer_->stop();
    // From here a leave() that is still waiting finds its token dead and stops before calling the
    // host. The keyboard is flushed earlier, while the model still counts as alive.
    life_.dispose();
    // The filter refers to the keyboard, so it goes first and keys stop reaching an ended screen.
    keyFilter_.reset();
    QObject::disconnect(statusConnection_);
    // The window can outlive the screen and must not stay fullscreen. After a completed leave()
    // the flag is already down, so exit() is not asked for twice.
    if (fullscreen_) {
        fullscreen_ = false;
        if (WindowFullscreen* control = inputs_.fullscreen) runDetached(control->exit());
    }
}

}  // namespace tavirelo::player
