/*
 * Holds the shared playback state and, beside it, a latch that tells when the last session has
 * gone. Clearing the state does not mean the session is released: stopForOtherPlayer() clears it,
 * gives the loop a turn and then waits on the latch, which noteReleased() opens.
 */
#include "features/player/shared_player/shared_player_controller.h"

#include "toolkit/async/detached.h"
#include "toolkit/async/next_turn.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>

namespace tavirelo::player {

void SharedPlayerController::play(const QString& alias, const QString& episodeId) {
    // The serial sets apart two plays of the same episode: the first call gives 1, the next 2.
    setState(SharedPlayerState{alias, episodeId, ++plays_, false});
}

void SharedPlayerController::episodeChanged(const QString& episodeId) {
    if (active() && state()->episodeId != episodeId) setState(state()->copyWith(episodeId, std::nullopt));
}

void SharedPlayerController::enterFullscreen() {
    if (active() && !state()->fullscreen) setState(state()->copyWith(std::nullopt, true));
}

void SharedPlayerController::exitFullscreen() {
    if (fullscreen()) setState(state()->copyWith(std::nullopt, false));
}

void SharedPlayerController::close() { setState(std::nullopt); }

network::Latch SharedPlayerController::holdRelease() {
    released_ = network::Latch();
    return released_;
}

void SharedPlayerController::noteReleased(QCoro::Task<> disposal, network::Latch release) {
    released_ = release;
    // The task and the latch are parameters, not captures: parameters live in the coroutine's
    // frame, while captures would go with the temporary lambda at the first suspension.
    runDetached([](QCoro::Task<> disposal, network::Latch release) -> QCoro::Task<> {
        try {
            co_await std::move(disposal);
        } catch (...) {
            // A failed disposal still ends the session: whoever waits goes on.
        }
        release.open();
    }(std::move(disposal), std::move(release)));
}

QCoro::Task<> SharedPlayerController::stopForOtherPlayer() {
    // The controller may be destroyed during a wait, so the pointer is tested after each turn
    // before a member is used.
    const QPointer<SharedPlayerController> self(this);
    co_await nextTurn();
    if (!self) co_return;
    if (active()) {
        close();
        // The host drops the embedded watch page now; its deletion runs on the loop.
        co_await nextTurn();
        if (!self) co_return;
    }
    // Read only after the turn above, and copied, so a playback that replaces released_ during the
    // wait does not change what is awaited.
    const network::Latch released = released_;
    co_await released.wait();
}

void stopSharedPlayerSoon(SharedPlayerController* controller) {
    QTimer::singleShot(0, controller, [controller] { runDetached(controller->stopForOtherPlayer()); });
}

}  // namespace tavirelo::player
