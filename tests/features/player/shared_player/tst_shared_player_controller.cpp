// The in-page player's controller: every playback a serial of its own, the moves that change nothing, and the
// hand-over to another player, which waits for the shared session's release, failed or not.

#include "features/player/shared_player/shared_player_controller.h"
#include "task_wait.h"

#include <QtTest/QtTest>

#include <stdexcept>

using namespace tavirelo;
using namespace tavirelo::player;
using namespace Qt::StringLiterals;

namespace {

// A session disposal that ends when the test opens `done`, with a failure when asked.
QCoro::Task<> disposalUntil(network::Latch done, bool fails) {
    co_await done.wait();
    if (fails) throw std::runtime_error("the session's close was refused");
}

// Runs stopForOtherPlayer on its own and says when it has returned.
struct Stop {
    explicit Stop(SharedPlayerController* controller) {
        runDetached([](SharedPlayerController* ctl, std::shared_ptr<bool> flag) -> QCoro::Task<> {
            co_await ctl->stopForOtherPlayer();
            *flag = true;
        }(controller, done));
    }
    bool finished() const { return *done; }
    std::shared_ptr<bool> done = std::make_shared<bool>(false);
};

// Gives queued work a few turns of the loop.
void spin() {
    for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
}

}  // namespace

class TestSharedPlayerController : public QObject {
    Q_OBJECT

private slots:
    void playingTheSameEpisodeTwiceIsTwoPlaybacks() {
        ProviderScope scope;
        SharedPlayerController* ctl = scope.notifier(sharedPlayerControllerProvider);
        QList<std::optional<SharedPlayerState>> heard;
        const ProviderSubscription sub = scope.listen(sharedPlayerControllerProvider,
                                                      [&](const std::optional<SharedPlayerState>& state) { heard.append(state); });
        QVERIFY(!ctl->active());
        ctl->play(u"dau-pha"_s, u"e1"_s);
        ctl->play(u"dau-pha"_s, u"e1"_s);
        QCOMPARE(heard.size(), 2);
        QCOMPARE(heard[0], std::optional(SharedPlayerState{u"dau-pha"_s, u"e1"_s, 1, false}));
        QCOMPARE(heard[1], std::optional(SharedPlayerState{u"dau-pha"_s, u"e1"_s, 2, false}));
        ctl->enterFullscreen();
        ctl->play(u"other"_s, u"e9"_s);  // a new playback starts out of full screen
        QCOMPARE(ctl->state(), std::optional(SharedPlayerState{u"other"_s, u"e9"_s, 3, false}));
    }

    // Each move applies to a state that it changes; anything else leaves the state and tells nobody.
    void movesThatChangeNothing_data() {
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("fullscreen");
        QTest::addColumn<QString>("move");
        QTest::newRow("same episode") << true << false << u"episode e1"_s;
        QTest::newRow("enter while in full screen") << true << true << u"enter"_s;
        QTest::newRow("exit while not in full screen") << true << false << u"exit"_s;
        QTest::newRow("episode without state") << false << false << u"episode e2"_s;
        QTest::newRow("enter without state") << false << false << u"enter"_s;
        QTest::newRow("exit without state") << false << false << u"exit"_s;
        QTest::newRow("close without state") << false << false << u"close"_s;
    }
    void movesThatChangeNothing() {
        QFETCH(bool, playing);
        QFETCH(bool, fullscreen);
        QFETCH(QString, move);
        ProviderScope scope;
        SharedPlayerController* ctl = scope.notifier(sharedPlayerControllerProvider);
        if (playing) ctl->play(u"dau-pha"_s, u"e1"_s);
        if (fullscreen) ctl->enterFullscreen();
        const std::optional<SharedPlayerState> before = ctl->state();
        QSignalSpy changes(ctl, &SharedPlayerController::stateChanged);
        if (move.startsWith(u"episode ")) ctl->episodeChanged(move.mid(8));
        else if (move == u"enter") ctl->enterFullscreen();
        else if (move == u"exit") ctl->exitFullscreen();
        else ctl->close();
        QCOMPARE(ctl->state(), before);
        QCOMPARE(changes.size(), 0);
    }

    // The moves that do change the state keep the playback's title and serial.
    void movesKeepThePlayback() {
        ProviderScope scope;
        SharedPlayerController* ctl = scope.notifier(sharedPlayerControllerProvider);
        ctl->play(u"dau-pha"_s, u"e1"_s);
        ctl->enterFullscreen();
        ctl->episodeChanged(u"e2"_s);
        QCOMPARE(ctl->state(), std::optional(SharedPlayerState{u"dau-pha"_s, u"e2"_s, 1, true}));
        ctl->exitFullscreen();
        QCOMPARE(ctl->state(), std::optional(SharedPlayerState{u"dau-pha"_s, u"e2"_s, 1, false}));
        ctl->close();
        QVERIFY(!ctl->state());
    }

    // Before any shared playback nothing is held: the other player goes on after one turn.
    void stoppingWithNothingHeldReturns() {
        ProviderScope scope;
        SharedPlayerController* ctl = scope.notifier(sharedPlayerControllerProvider);
        const Stop stop(ctl);
        QVERIFY(!stop.finished());  // never at once: the caller may be in the middle of a build
        QTRY_VERIFY(stop.finished());
    }

    // The other player waits for the shared session's disposal even when no state is left to clear, and the
    // disposal's failure does not reach it.
    void stoppingWaitsForTheRelease_data() {
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("disposalFails");
        QTest::newRow("playing") << true << false;
        QTest::newRow("already closed") << false << false;
        QTest::newRow("failed disposal") << true << true;
    }
    void stoppingWaitsForTheRelease() {
        QFETCH(bool, playing);
        QFETCH(bool, disposalFails);
        ProviderScope scope;
        SharedPlayerController* ctl = scope.notifier(sharedPlayerControllerProvider);
        const network::Latch held = ctl->holdRelease();  // the embedded page's start
        if (playing) ctl->play(u"dau-pha"_s, u"e1"_s);
        const Stop stop(ctl);
        QTRY_VERIFY(!ctl->state());
        spin();
        QVERIFY(!stop.finished());
        const network::Latch disposed;
        ctl->noteReleased(disposalUntil(disposed, disposalFails), held);  // the page's disposal
        spin();
        QVERIFY(!stop.finished());
        disposed.open();
        QTRY_VERIFY(stop.finished());
        QVERIFY(held.isOpen());
    }

    // A later stop after a failed release does not wait again.
    void aReleasedSessionIsNotAwaitedAgain() {
        ProviderScope scope;
        SharedPlayerController* ctl = scope.notifier(sharedPlayerControllerProvider);
        const network::Latch held = ctl->holdRelease();
        const network::Latch disposed;
        disposed.open();
        ctl->noteReleased(disposalUntil(disposed, true), held);
        test::waitForTask(ctl->stopForOtherPlayer());
        test::waitForTask(ctl->stopForOtherPlayer());
        QVERIFY(held.isOpen());
    }

    // Safe from a constructor: the state is cleared on a later turn, not inside the call.
    void stoppingSoonClearsLater() {
        ProviderScope scope;
        SharedPlayerController* ctl = scope.notifier(sharedPlayerControllerProvider);
        ctl->play(u"dau-pha"_s, u"e1"_s);
        stopSharedPlayerSoon(ctl);
        QVERIFY(ctl->active());
        QTRY_VERIFY(!ctl->active());
    }
};

QTEST_GUILESS_MAIN(TestSharedPlayerController)
#include "tst_shared_player_controller.moc"
