#pragma once

// The one in-page player of the run: which title and episode it holds and whether it fills the window. The
// title page starts it, the watch page inside the shared player host moves it to another episode, the
// frames and the full-screen player move it in and out of full screen, and every other player stops it
// before it starts its own engine:
//
//     scope.notifier(sharedPlayerControllerProvider)->play(alias, episodeId);
//     co_await scope.notifier(sharedPlayerControllerProvider)->stopForOtherPlayer();   // before another player
//
// The embedded watch page holds the release from its start and gives it back once its session is released,
// so that another player starts only after the shared session has gone.

#include "core/network/latch.h"
#include "features/player/shared_player/shared_player_state.h"
#include "toolkit/scope/scope.h"

#include <QCoro/QCoroTask>

namespace tavirelo::player {

class SharedPlayerController : public Notifier<std::optional<SharedPlayerState>> {
    Q_OBJECT
    Q_PROPERTY(bool active READ active NOTIFY stateChanged)
    Q_PROPERTY(QString alias READ alias NOTIFY stateChanged)
    Q_PROPERTY(QString episodeId READ episodeId NOTIFY stateChanged)
    Q_PROPERTY(int serial READ serial NOTIFY stateChanged)
    Q_PROPERTY(bool fullscreen READ fullscreen NOTIFY stateChanged)

public:
    using Notifier::Notifier;
    std::optional<SharedPlayerState> build(Ref&) override { return std::nullopt; }

    bool active() const { return state().has_value(); }
    QString alias() const { return active() ? state()->alias : QString(); }
    QString episodeId() const { return active() ? state()->episodeId : QString(); }
    int serial() const { return active() ? state()->serial : 0; }
    bool fullscreen() const { return active() && state()->fullscreen; }

    // A new playback, even of the same episode: the embedded watch page starts again.
    Q_INVOKABLE void play(const QString& alias, const QString& episodeId);
    // The watch page moved to another episode by itself: the host and the title page follow, nothing restarts.
    Q_INVOKABLE void episodeChanged(const QString& episodeId);
    Q_INVOKABLE void enterFullscreen();
    Q_INVOKABLE void exitFullscreen();
    Q_INVOKABLE void close();

    // A release the embedded watch page holds from its start; `noteReleased` gives it back.
    network::Latch holdRelease();
    // Opens `release` once `disposal` (the session's) has finished, failed or not; it becomes the release
    // that `stopForOtherPlayer` awaits.
    void noteReleased(QCoro::Task<> disposal, network::Latch release = {});
    // Clears the shared playback and waits until its session is released. Never fails.
    QCoro::Task<> stopForOtherPlayer();
    // The release of the last embedded watch page: open when none has played, held from that page's start
    // until its session has closed (the title page refreshes the viewer's progress once it opens).
    network::Latch lastRelease() const { return released_; }

private:
    int plays_ = 0;  // kept across rebuilds: every playback of the run has a serial of its own
    network::Latch released_ = openLatch();

    static network::Latch openLatch() {
        network::Latch latch;
        latch.open();
        return latch;
    }
};

inline const auto sharedPlayerControllerProvider = NotifierProvider<SharedPlayerController>("sharedPlayerControllerProvider");

// Stops the shared player on a later turn without waiting (safe from a provider's body or a constructor).
void stopSharedPlayerSoon(SharedPlayerController* controller);

}  // namespace tavirelo::player
