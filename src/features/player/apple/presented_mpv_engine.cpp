/*
 * Plays through a desktop engine made for each presentation and shown in a route on the navigator.
 * open() reuses the engine while its route is up, else present() builds both anew. Inner events
 * pass through forward(), which also keeps the last position for the closing report. However the
 * route ends, routeGone() drops it, and closedSent_ keeps a second PlayerClosed from following the
 * first.
 */
#include "features/player/apple/presented_mpv_engine.h"

#include "core/player/mpv_player_engine.h"

#include <QtCore/QPointer>

namespace tavirelo::player {

PresentedMpvEngine::PresentedMpvEngine(PresentedEngineOptions options, QObject* parent)
    : PlayerEngine(parent), options_(std::move(options)) {
    if (!options_.makeEngine)
        options_.makeEngine = [] { return std::make_unique<MpvPlayerEngine>(); };
}

PresentedMpvEngine::~PresentedMpvEngine() {
    // engine_ is destroyed after this body, so an event it sends then must not reach forward().
    disconnect(subscription_);
}

QCoro::Task<> PresentedMpvEngine::open(PlaybackRequest request) {
    if (disposed_)
        throw PlayerStateError(kDisposedMessage);
    // Both are checked because the engine outlives its route until the next present() or
    // dispose().
    if (engine_ && route_) {
        closedSent_ = false;
        co_await engine_->open(std::move(request));
        co_return;
    }
    co_await present(std::move(request));
}

QCoro::Task<> PresentedMpvEngine::present(PlaybackRequest request) {
    PlayerNavigator* navigator = options_.navigator ? options_.navigator() : nullptr;
    if (!navigator)
        throw PlayerStateError(kNoNavigatorMessage);
    // The engine of an ended presentation is never shown again.
    co_await releaseInner();
    // dispose() may have run while the old engine was being released; going on would push a page
    // for a disposed object.
    if (disposed_)
        throw PlayerStateError(kDisposedMessage);

    engine_ = options_.makeEngine();
    closedSent_ = false;
    // Closing before the first position event then reports the resume point, not the previous
    // playback's position.
    lastPositionSec_ = request.resumeSec;
    subscription_ = connect(engine_.get(), &PlayerEngine::event, this, &PresentedMpvEngine::forward);

    // The screen's close removes the route it belongs to, known once the route exists.
    const auto routeOfScreen = std::make_shared<std::weak_ptr<PresentedPlayerRoute>>();
    // present() does not open the engine itself; the request goes to the screen with openOnStart
    // set.
    WinPlayerScreenInputs inputs{.engine = engine_.get(),
                                 .request = request,
                                 .openOnStart = true,
                                 .sourceKbps = 0,
                                 .offline = options_.offline,
                                 .networkKind = netquality::NetKind::other,
                                 .serverLabel = kServerLabel,
                                 .thumbnailLoader = options_.thumbnailLoader,
                                 .onClose = [self = QPointer(this), routeOfScreen] {
                                     // The route is given this callback, so a shared pointer to
                                     // the route in here could form a cycle. After the route is
                                     // gone lock() gives null, which removeRoute() ignores.
                                     if (self)
                                         self->removeRoute(routeOfScreen->lock().get());
                                 },
                                 .fullscreen = &fullscreen_,
                                 .hideAfter = std::chrono::seconds(3),
                                 .startFullscreen = false};
    route_ = std::make_shared<PresentedPlayerRoute>(std::move(inputs));
    *routeOfScreen = route_;
    navigator_ = navigator;
    navigator->push(route_, [self = QPointer(this), pushed = std::weak_ptr(route_)] {
        if (self)
            self->routeGone(pushed.lock().get());
    });
}

QCoro::Task<> PresentedMpvEngine::replaceUrl(QString url, double positionSec) {
    if (engine_)
        co_await engine_->replaceUrl(std::move(url), positionSec);
}

QCoro::Task<> PresentedMpvEngine::pause() {
    if (engine_)
        co_await engine_->pause();
}

QCoro::Task<> PresentedMpvEngine::stop(std::optional<QString> message) {
    if (engine_)
        co_await engine_->stop(std::move(message));
}

QCoro::Task<> PresentedMpvEngine::dispose() {
    if (disposed_)
        co_return;
    // Set before the route goes, because removeRoute() ends in routeGone(), which would otherwise
    // send PlayerClosed.
    disposed_ = true;
    closedSent_ = true;
    if (route_)
        removeRoute(route_.get());
    route_.reset();
    co_await releaseInner();
}

void PresentedMpvEngine::forward(const PlayerEvent& forwarded) {
    if (const auto* position = std::get_if<PlayerPosition>(&forwarded)) {
        lastPositionSec_ = position->positionSec;
        // A duration of 0 does not overwrite the last known one.
        if (position->durationSec > 0)
            lastDurationSec_ = position->durationSec;
    } else if (std::holds_alternative<PlayerClosed>(forwarded)) {
        closedSent_ = true;
    }
    if (!disposed_)
        emit event(forwarded);
}

void PresentedMpvEngine::routeGone(const PresentedPlayerRoute* route) {
    // Ignores late reports about an earlier route and repeated ones, since route_ is empty after
    // the first.
    if (!route || route != route_.get())
        return;
    route_.reset();
    if (closedSent_ || disposed_)
        return;
    // Set before the event, as a listener may call open() at once, which clears the flag for the
    // new playback.
    closedSent_ = true;
    emit event(PlayerClosed{lastPositionSec_, lastDurationSec_});
}

void PresentedMpvEngine::removeRoute(const PresentedPlayerRoute* route) {
    if (!route || route != route_.get())
        return;
    // The navigator may report the route finished, and drop it, while it pops.
    const std::shared_ptr<PresentedPlayerRoute> kept = route_;
    // A route covered by others is removed from beneath them, since a pop would take the top one
    // instead.
    if (navigator_->isActive(*kept)) {
        if (navigator_->isCurrent(*kept))
            navigator_->pop();
        else
            navigator_->removeRoute(*kept);
    }
    // Repeats the navigator's own report if one came during the pop; routeGone() ignores the
    // second.
    routeGone(kept.get());
}

QCoro::Task<> PresentedMpvEngine::releaseInner() {
    disconnect(subscription_);
    // Moved out before the await, so calls arriving meanwhile find no engine and a second release
    // returns at once.
    std::unique_ptr<DesktopPlayerEngine> released = std::move(engine_);
    if (!released)
        co_return;
    co_await released->dispose();
    // Later: a call of the gone screen may still be running inside it.
    released.release()->deleteLater();
}

}  // namespace tavirelo::player
