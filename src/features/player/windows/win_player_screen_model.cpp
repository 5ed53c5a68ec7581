#include "features/player/windows/win_player_screen_model.h"

#include "core/settings/app_settings_store.h"
#include "features/netquality/net_quality_view.h"
#include "features/player/shared/resume_notice.h"
#include "features/player/windows/player_status_view.h"
#include "features/player/windows/win_player_screen_rules.h"
#include "toolkit/async/detached.h"
#include "ui/dialogs/open_modal.h"

#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickWindow>

namespace tavirelo::player {

namespace {

constexpr std::chrono::milliseconds kVolumeFlashTime{1200};
constexpr std::chrono::milliseconds kResumeNoticeTime{6000};

const DesktopPlayerStatus& neutralStatus() {
    static const DesktopPlayerStatus status;
    return status;
}

// Distinct samples differ in some figure (bytes and waits only grow), so equal figures are the sample fed last.
bool sameStats(const PlayerStats& a, const PlayerStats& b) {
    return a.kbps == b.kbps && a.bufferedSec == b.bufferedSec && a.stallCount == b.stallCount && a.waitMs == b.waitMs
        && a.networkBytes == b.networkBytes;
}

Timer* singleShotTimer(TimerFactory& timers, QObject* owner, std::function<void()> onTimeout) {
    Timer* timer = timers.createTimer(owner);
    timer->setSingleShot(true);
    QObject::connect(timer, &Timer::timeout, owner, std::move(onTimeout));
    return timer;
}

}  // namespace

WinPlayerScreenModel::WinPlayerScreenModel(QObject* parent) : QObject(parent) {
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
    const bool otherEngine = inputs.engine != inputs_.engine;
    inputs_ = std::move(inputs);
    if (!started_) {
        start();
        return;
    }
    if (otherEngine) {
        listenTo(inputs_.engine);
        emit engineSet();
    }
    feedTracker();
    refreshStatus();
    emit changed();
}

void WinPlayerScreenModel::start() {
    started_ = true;
    TimerFactory& timers = inputs_.clock.timers();
    hideTimer_ = singleShotTimer(timers, this, [this] { onHideTimer(); });
    volumeFlashTimer_ = singleShotTimer(timers, this, [this] {
        if (!isMounted()) return;
        volumeFlash_.reset();
        emit changed();
    });
    resumeNoticeTimer_ = singleShotTimer(timers, this, [this] {
        if (!isMounted()) return;
        resumeNotice_.reset();
        emit changed();
    });
    feedTracker();
    checkResumeNotice();
    listenTo(inputs_.engine);
    if (inputs_.openOnStart && inputs_.engine) runDetached(inputs_.engine->open(inputs_.request));
    if (inputs_.startFullscreen) {
        fullscreen_ = true;
        if (WindowFullscreen* control = inputs_.fullscreen) runDetached(control->enter());
    }
    refreshStatus();
    scheduleHide();
    emit changed();
    if (inputs_.engine) emit engineSet();
}

void WinPlayerScreenModel::listenTo(DesktopPlayerEngine* engine) {
    QObject::disconnect(statusConnection_);
    if (engine) statusConnection_ = connect(engine, &DesktopPlayerEngine::statusChanged, this, &WinPlayerScreenModel::onStatus);
}

void WinPlayerScreenModel::onStatus() {
    feedTracker();
    checkResumeNotice();
    refreshStatus();
    emit changed();
}

void WinPlayerScreenModel::refreshStatus() {
    status_ = playerStatusForView(engineStatus(), inputs_.request);
}

const DesktopPlayerStatus& WinPlayerScreenModel::engineStatus() const {
    return inputs_.engine ? inputs_.engine->status() : neutralStatus();
}

PlaybackRequest WinPlayerScreenModel::currentRequest() const {
    return engineStatus().request.value_or(inputs_.request);
}

void WinPlayerScreenModel::feedTracker() {
    const DesktopPlayerStatus& status = engineStatus();
    const PlaybackRequest request = currentRequest();
    const QString key = request.movieId + u'/' + request.episodeId;
    const double bitrate = inputs_.sourceKbps > 0 ? inputs_.sourceKbps : status.sourceBitrateKbps;
    if (tracker_ && trackerKey_ == key) {
        if (tracker_->bitrateKbps() != bitrate) tracker_->setBitrate(bitrate);
    } else {
        trackerKey_ = key;
        tracker_.emplace(bitrate);
        lastStats_.reset();
        reading_.reset();
    }
    if (status.stats && !(lastStats_ && sameStats(*lastStats_, *status.stats))) {
        lastStats_ = status.stats;
        reading_ = tracker_->add(*status.stats, inputs_.clock.now());
    }
}

// Once per engine and episode; a notice already shown stays until its time is over.
void WinPlayerScreenModel::checkResumeNotice() {
    const DesktopPlayerEngine* engine = inputs_.engine;
    if (!engine) return;
    std::optional<PlaybackRequest> request = engine->status().request;
    if (!request && inputs_.openOnStart) request = inputs_.request;
    const std::optional<int> second = claimResumeNotice(*engine, request);
    if (!second) return;
    resumeNotice_ = second;
    resumeNoticeTimer_->start(kResumeNoticeTime);
}

bool WinPlayerScreenModel::isRouteCurrent() const {
    if (!view_) return true;
    if (!view_->isVisible()) return false;
    const QQuickWindow* window = view_->window();
    return !window || !ui::holdsOpenModal(*window);
}

PlayerGestureSettings WinPlayerScreenModel::gestures() const {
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

QVariant WinPlayerScreenModel::resumeNoticeSec() const {
    return resumeNotice_ ? QVariant(*resumeNotice_) : QVariant::fromValue(nullptr);
}

QVariantMap WinPlayerScreenModel::networkReading() const {
    return reading_ ? netquality::readingForView(*reading_) : QVariantMap();
}

void WinPlayerScreenModel::poke() {
    if (!isMounted()) return;
    if (!controlsFlag_) {
        controlsFlag_ = true;
        emit changed();
    }
    scheduleHide();
}

void WinPlayerScreenModel::scheduleHide() {
    if (isMounted()) hideTimer_->start(inputs_.hideAfter);
}

void WinPlayerScreenModel::onHideTimer() {
    if (!isMounted()) return;
    // A page or a question over the screen keeps the controls for when it goes.
    if (!isRouteCurrent()) {
        scheduleHide();
        return;
    }
    if (engineStatus().state == PlayerState::playing && !networkPanelOpen_ && !subPanelOpen_ && controlsFlag_) {
        controlsFlag_ = false;
        emit changed();
    }
}

void WinPlayerScreenModel::stepVolume(int steps) {
    DesktopPlayerEngine* engine = inputs_.engine;
    if (steps == 0 || !engine || !isMounted()) return;
    const bool muted = engine->status().muted;
    const double volume = volumeAfterSteps(steps, muted ? 0 : engine->status().volume);
    if (muted) runDetached(engine->setMuted(false));
    runDetached(engine->setVolume(volume));
    volumeFlash_ = volume;
    volumeFlashTimer_->start(kVolumeFlashTime);
    emit changed();
}

void WinPlayerScreenModel::toggleFullscreen() {
    if (!isMounted()) return;
    if (inputs_.onMinimize) {
        minimize();
        return;
    }
    fullscreen_ = !fullscreen_;
    emit changed();
    if (WindowFullscreen* control = inputs_.fullscreen) runDetached(fullscreen_ ? control->enter() : control->exit());
}

QCoro::Task<> WinPlayerScreenModel::exitFullscreenTask() {
    if (!fullscreen_) co_return;
    fullscreen_ = false;
    emit changed();
    if (WindowFullscreen* control = inputs_.fullscreen) co_await control->exit();
}

void WinPlayerScreenModel::exitFullscreen() {
    if (isMounted()) runDetached(exitFullscreenTask());
}

void WinPlayerScreenModel::minimize() {
    if (!isMounted()) return;
    runDetached(exitFullscreenTask());
    if (const std::function<void()> onMinimize = inputs_.onMinimize) onMinimize();
}

void WinPlayerScreenModel::exit() {
    if (isMounted()) runDetached(leave());
}

QCoro::Task<> WinPlayerScreenModel::leave() {
    if (leaving_) co_return;
    leaving_ = true;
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
    if (!isMounted()) return;
    if (subPanelOpen_) {
        closeSubPanel();
        return;
    }
    subPanelOpen_ = true;
    networkPanelOpen_ = false;
    controlsFlag_ = true;
    emit changed();
}

void WinPlayerScreenModel::closeSubPanel() {
    if (!isMounted() || !subPanelOpen_) return;
    subPanelOpen_ = false;
    emit changed();
    if (const std::function<void()> onClosed = inputs_.onSubtitlePanelClosed) onClosed();
    scheduleHide();
}

void WinPlayerScreenModel::toggleNetworkPanel() {
    if (!isMounted()) return;
    networkPanelOpen_ = !networkPanelOpen_;
    emit changed();
    poke();
}

void WinPlayerScreenModel::closeNetworkPanel() {
    if (!isMounted() || !networkPanelOpen_) return;
    networkPanelOpen_ = false;
    emit changed();
}

void WinPlayerScreenModel::openEpisodePanel() {
    if (!isMounted() || inputs_.episodes.isEmpty() || !inputs_.onSelectEpisode) return;
    closeSubPanel();
    episodePanelOpen_ = true;
    networkPanelOpen_ = false;
    emit changed();
}

void WinPlayerScreenModel::closeEpisodePanel() {
    if (!isMounted() || !episodePanelOpen_) return;
    episodePanelOpen_ = false;
    emit changed();
    scheduleHide();
}

void WinPlayerScreenModel::hoverAt(qreal x, qreal y) {
    const QPointF at(x, y);
    if (lastHover_ == at) return;
    lastHover_ = at;
    poke();
}

void WinPlayerScreenModel::tapVideo() {
    if (!isMounted()) return;
    if (networkPanelOpen_) {
        closeNetworkPanel();
        return;
    }
    playOrPause();
}

void WinPlayerScreenModel::wheelOverVideo(int angleDeltaY) {
    if (angleDeltaY != 0) stepVolume(angleDeltaY > 0 ? 1 : -1);
    poke();
}

void WinPlayerScreenModel::playOrPause() {
    if (!isMounted()) return;
    if (inputs_.engine) runDetached(inputs_.engine->playOrPause());
    poke();
}

void WinPlayerScreenModel::skipIntro() {
    if (!isMounted()) return;
    if (inputs_.engine) runDetached(inputs_.engine->skipIntro());
    poke();
}

void WinPlayerScreenModel::resumeFromStart() {
    if (!isMounted()) return;
    resumeNoticeTimer_->stop();
    resumeNotice_.reset();
    emit changed();
    if (inputs_.engine) runDetached(inputs_.engine->seekTo(0));
    poke();
}

void WinPlayerScreenModel::retryAfterError() {
    if (isMounted() && inputs_.engine) runDetached(inputs_.engine->replaceUrl(currentRequest().url, engineStatus().positionSec));
}

void WinPlayerScreenModel::switchAfterError() {
    if (!isMounted()) return;
    if (const std::function<void()> onSwitch = inputs_.onSwitchAfterError) onSwitch();
}

QQuickItem* WinPlayerScreenModel::buildVideo(QQuickItem* parent) {
    if (video_) {
        video_->setParentItem(nullptr);
        video_->deleteLater();
    }
    if (!parent || !inputs_.engine) return nullptr;
    video_ = inputs_.engine->buildVideo(parent);
    if (video_) QQmlEngine::setObjectOwnership(video_, QQmlEngine::CppOwnership);
    return video_;
}

void WinPlayerScreenModel::dispose() {
    if (life_.isDisposed()) return;
    life_.dispose();
    if (!started_) return;
    hideTimer_->stop();
    volumeFlashTimer_->stop();
    resumeNoticeTimer_->stop();
    QObject::disconnect(statusConnection_);
    if (fullscreen_) {
        fullscreen_ = false;
        if (WindowFullscreen* control = inputs_.fullscreen) runDetached(control->exit());
    }
}

}  // namespace tavirelo::player
