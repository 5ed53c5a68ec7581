// The up-next countdown on a virtual clock: five seconds shown one by one, one action, and nothing after
// a cancel, an early play or a dispose.

#include "features/player/shared/up_next_controller.h"
#include "toolkit/async/virtual_clock.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// A controller on a virtual clock that records every notification as "<pending> <secondsLeft>".
struct Countdown {
    // Must stand before the controller, whose initializer uses it; members are also destroyed in
    // reverse order, so the clock outlives the controller.
    VirtualClock clock;
    UpNextController controller{SessionClock(clock, clock)};
    QStringList seen;
    int played = 0;

    // The handler reads the controller at the moment of the signal, so an entry shows the state
    // the change left behind. It keeps this object's address, so a Countdown has to stay where it
    // was built.
    Countdown() {
        QObject::connect(&controller, &UpNextController::changed, [this] {
            seen.append(u"%1 %2"_s.arg(controller.isPending() ? u"pending"_s : u"idle"_s).arg(controller.secondsLeft()));
        });
    }
    // The action counts its runs, which lets a test tell "ran once" from "ran again" as well as
    // from "did not run".
    void start(const QString& label = u"Tập 6"_s) {
        controller.start([this] { ++played; }, label);
    }
};

}  // namespace

// Each test builds its own Countdown, moves its clock by hand and then compares three things: how
// often the action ran, which notifications came, and whether a timer is still active.
class TestUpNextController : public QObject {
    Q_OBJECT

private slots:
    void countsFiveToOneAndPlaysOnceAtFiveSeconds() {
        Countdown countdown;
        countdown.start();
        QCOMPARE(countdown.controller.label(), u"Tập 6"_s);
        // After tick n the controller shows 5 - n, so the loop sees 4, 3, 2 and 1.
        for (int second = 1; second <= 4; ++second) {
            countdown.clock.advance(1s);
            QCOMPARE(countdown.controller.secondsLeft(), 5 - second);
        }
        // Now at 4.999 s: the last second has to run out in full, and the next millisecond
        // completes the five.
        countdown.clock.advance(999ms);
        QCOMPARE(countdown.played, 0);
        countdown.clock.advance(1ms);
        QCOMPARE(countdown.played, 1);
        QVERIFY(!countdown.controller.isPending());
        countdown.clock.advance(10s);
        QCOMPARE(countdown.played, 1);
        QCOMPARE(countdown.clock.activeTimers(), 0);
        // The start itself notifies with 5. The end reports "idle 1" because the seconds keep
        // their last value; there is no entry with 0.
        QCOMPARE(countdown.seen, QStringList({u"pending 5"_s, u"pending 4"_s, u"pending 3"_s, u"pending 2"_s,
                                              u"pending 1"_s, u"idle 1"_s}));
    }

    // At 3 s: playNow runs the action at once, cancel drops it; either way the later ticks do nothing.
    void playNowOrCancelEndsTheCountdown_data() {
        QTest::addColumn<bool>("playNow");
        QTest::newRow("playNow") << true;
        QTest::newRow("cancel") << false;
    }
    void playNowOrCancelEndsTheCountdown() {
        QFETCH(bool, playNow);
        Countdown countdown;
        countdown.start();
        // Three ticks take 5 down to 2, which is why the last entry is "idle 2" for both ways of
        // ending.
        countdown.clock.advance(3s);
        playNow ? countdown.controller.playNow() : countdown.controller.cancel();
        QCOMPARE(countdown.played, playNow ? 1 : 0);
        QVERIFY(!countdown.controller.isPending());
        QCOMPARE(countdown.seen.last(), u"idle 2"_s);
        // Goes to 13 s, well past the 5 s at which the countdown would have run its action.
        countdown.clock.advance(10s);
        QCOMPARE(countdown.played, playNow ? 1 : 0);
        QCOMPARE(countdown.clock.activeTimers(), 0);
    }

    // Tried in both idle states: before a first start and after a countdown that has ended.
    void playNowAndCancelWithoutACountdownDoNothing() {
        Countdown countdown;
        countdown.controller.playNow();
        countdown.controller.cancel();
        countdown.start();
        countdown.controller.playNow();
        // Drops the entries of the real countdown, so that whatever the two idle calls might add
        // stands alone.
        countdown.seen.clear();
        countdown.controller.playNow();
        countdown.controller.cancel();
        QCOMPARE(countdown.played, 1);
        QCOMPARE(countdown.seen, QStringList());
    }

    // The action may start the next countdown (the next episode also ends): that one runs in full.
    void anActionMayStartTheNextCountdown() {
        Countdown countdown;
        int chained = 0;
        // The inner start runs inside the outer action. If the controller reset its state after
        // calling the action instead of before, it would wipe out the new countdown and the checks
        // below would fail.
        countdown.controller.start([&] { countdown.controller.start([&] { ++chained; }, u"Tập 7"_s); }, u"Tập 6"_s);
        countdown.clock.advance(5s);
        QVERIFY(countdown.controller.isPending());
        QCOMPARE(countdown.controller.label(), u"Tập 7"_s);
        QCOMPARE(countdown.controller.secondsLeft(), 5);
        countdown.clock.advance(5s);
        QCOMPARE(chained, 1);
        QCOMPARE(countdown.clock.activeTimers(), 0);
    }

    void aSecondStartRestartsWithTheNewActionOnly() {
        Countdown countdown;
        countdown.start();
        countdown.clock.advance(2s);
        int second = 0;
        countdown.controller.start([&] { ++second; }, u"Tập 7"_s);
        QCOMPARE(countdown.controller.secondsLeft(), 5);
        QCOMPARE(countdown.controller.label(), u"Tập 7"_s);
        // This reaches 6 s on the clock, past the 5 s where the first countdown would have ended,
        // yet only 4 s into the second.
        countdown.clock.advance(4s);
        QCOMPARE(second, 0);
        countdown.clock.advance(1s);
        QCOMPARE(second, 1);
        QCOMPARE(countdown.played, 0);
        QCOMPARE(countdown.clock.activeTimers(), 0);
    }

    void disposeEndsTheCountdownWithoutNotifying() {
        Countdown countdown;
        countdown.start();
        countdown.clock.advance(2s);
        // Forgets the entries up to here, so the empty list at the end covers the dispose and the
        // calls after it.
        countdown.seen.clear();
        countdown.controller.dispose();
        QVERIFY(!countdown.controller.isPending());
        // A disposed controller accepts these calls without effect: no notification, no action and
        // no timer comes from the cancel or the new start.
        countdown.controller.cancel();
        countdown.start();
        countdown.clock.advance(10s);
        QCOMPARE(countdown.played, 0);
        QCOMPARE(countdown.seen, QStringList());
        QCOMPARE(countdown.clock.activeTimers(), 0);
    }
};

// No window is needed here, so the test runs on a core application without a GUI platform.
QTEST_GUILESS_MAIN(TestUpNextController)
#include "tst_up_next_controller.moc"
