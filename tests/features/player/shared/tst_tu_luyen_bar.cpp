// The cultivation badge's count: the minute arithmetic, and the badge on a virtual clock over a recording
// engine: minutes completed and flashed, paused time not counted, and no timer while nothing moves.

#include "features/player/shared/tu_luyen_bar.h"
#include "features/player/shared/tu_luyen_rules.h"

#include "fake_desktop_engine.h"
#include "toolkit/async/virtual_clock.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using std::chrono::milliseconds;

Q_DECLARE_METATYPE(std::chrono::milliseconds)

namespace {

void setState(test::FakeDesktopEngine& engine, PlayerState state) {
    engine.edit([&](DesktopPlayerStatus& status) { status.state = state; });
}

// A badge following a playing engine on a virtual clock.
struct Counting {
    VirtualClock clock;
    test::FakeDesktopEngine engine;
    TuLuyenBar bar{SessionClock(clock, clock)};

    Counting() {
        setState(engine, PlayerState::playing);
        bar.setEngine(&engine);
    }
};

}  // namespace

class TestTuLuyenBar : public QObject {
    Q_OBJECT

private slots:
    void advanceAddsOneTick_data() {
        QTest::addColumn<milliseconds>("progress");
        QTest::addColumn<int>("gain");
        QTest::addColumn<milliseconds>("next");
        QTest::newRow("start") << 0ms << 0 << 200ms;
        QTest::newRow("negative counts as zero") << -5000ms << 0 << 200ms;
        QTest::newRow("mid minute") << 30'400ms << 0 << 30'600ms;
        QTest::newRow("last tick of the minute") << 59'800ms << 1 << 0ms;
        QTest::newRow("just short of it") << 59'799ms << 0 << 59'999ms;
        QTest::newRow("past the minute keeps the rest") << 59'900ms << 1 << 100ms;
        QTest::newRow("several minutes at once") << 179'900ms << 3 << 100ms;
    }
    void advanceAddsOneTick() {
        QFETCH(milliseconds, progress);
        QFETCH(int, gain);
        QFETCH(milliseconds, next);
        QCOMPARE(tuLuyenAdvance(progress), (TuLuyenStep{gain, next}));
    }

    void fractionOfTheMinute_data() {
        QTest::addColumn<milliseconds>("progress");
        QTest::addColumn<double>("fraction");
        QTest::newRow("zero") << 0ms << 0.0;
        QTest::newRow("negative") << -1ms << 0.0;
        QTest::newRow("half") << 30'000ms << 0.5;
        QTest::newRow("last tick") << 59'800ms << 59.8 / 60;
        QTest::newRow("a minute") << 60'000ms << 1.0;
        QTest::newRow("more") << 61'000ms << 1.0;
    }
    void fractionOfTheMinute() {
        QFETCH(milliseconds, progress);
        QFETCH(double, fraction);
        QCOMPARE(tuLuyenFraction(progress), fraction);
    }

    void counterAndFlashDrawing() {
        QCOMPARE(tuLuyenCounterText(59'800ms, 0), u"59s/60s"_s);
        QCOMPARE(tuLuyenCounterText(0ms, 1), u"+1 · 0s/60s"_s);
        QCOMPARE(tuLuyenCounterText(42'999ms, 12), u"+12 · 42s/60s"_s);
        QCOMPARE(tuLuyenFlashT(0ms), 0.0);
        QCOMPARE(tuLuyenFlashT(1200ms), 0.0);
        QCOMPARE(tuLuyenFlashT(600ms), 0.5);
        QCOMPARE(tuLuyenFlashT(-200ms), 0.0);
    }

    // 59.8 s of playing, then the tick that completes the minute: a point and a flash drawn on five ticks
    // (t from 1/6 to 5/6, the glow strongest first), after which the timer goes on only for playing.
    void aCompletedMinuteFlashesForOneSecond() {
        Counting c;
        QSignalSpy changed(&c.bar, &TuLuyenBar::changed);
        c.clock.advance(59'800ms);
        QCOMPARE(c.bar.counterText(), u"59s/60s"_s);
        QCOMPARE(c.bar.points(), 0);
        QVERIFY(!c.bar.flashing());
        QCOMPARE(changed.count(), 299);

        c.clock.advance(200ms);
        QCOMPARE(c.bar.counterText(), u"+1 · 0s/60s"_s);
        QCOMPARE(c.bar.points(), 1);
        QCOMPARE(c.bar.lastGain(), 1);
        QList<double> ts;
        QList<double> glows;
        while (c.bar.flashing()) {
            ts.append(c.bar.flashT());
            glows.append(c.bar.glow());
            c.clock.advance(200ms);
        }
        QCOMPARE(ts.size(), 5);
        for (int i = 0; i < 5; ++i) {
            QVERIFY(std::abs(ts[i] - (i + 1) / 6.0) < 1e-9);
            QVERIFY(std::abs(glows[i] - (1 - ts[i])) < 1e-9);
        }
        QCOMPARE(c.bar.glow(), 0.0);
        QCOMPARE(c.bar.counterText(), u"+1 · 1s/60s"_s);
        QCOMPARE(c.clock.activeTimers(), 1);
    }

    // Paused and buffering time is not counted; the count resumes where it stopped, and no timer runs
    // in between. A seek (a new position) changes nothing.
    void onlyPlayingTimeCounts() {
        Counting c;
        c.clock.advance(30'400ms);
        QCOMPARE(c.bar.progress(), 30'400ms);
        setState(c.engine, PlayerState::paused);
        QCOMPARE(c.clock.activeTimers(), 0);
        QCOMPARE(c.bar.fraction(), 30.4 / 60);
        c.clock.advance(10s);
        setState(c.engine, PlayerState::buffering);
        QCOMPARE(c.clock.activeTimers(), 0);
        c.clock.advance(5s);
        c.engine.edit([](DesktopPlayerStatus& status) { status.positionSec = 1200; });
        QCOMPARE(c.bar.progress(), 30'400ms);

        setState(c.engine, PlayerState::playing);
        QCOMPARE(c.clock.activeTimers(), 1);
        c.clock.advance(600ms);
        QCOMPARE(c.bar.progress(), 31'000ms);
        QCOMPARE(c.bar.counterText(), u"31s/60s"_s);
    }

    // A pause during the flash lets it run out, then the timer stops; nothing is counted meanwhile.
    void aPauseDuringTheFlashLetsItFinish() {
        Counting c;
        c.clock.advance(60s);
        QVERIFY(c.bar.flashing());
        setState(c.engine, PlayerState::paused);
        QCOMPARE(c.clock.activeTimers(), 1);
        c.clock.advance(800ms);
        QVERIFY(c.bar.flashing());
        c.clock.advance(200ms);
        QVERIFY(!c.bar.flashing());
        QCOMPARE(c.clock.activeTimers(), 0);
        QCOMPARE(c.bar.progress(), 0ms);
        QCOMPARE(c.bar.points(), 1);
    }

    // Another engine takes the listener over; disposal stops the timer and the listening for good.
    void followsTheGivenEngineUntilDisposed() {
        Counting c;
        c.clock.advance(1s);
        test::FakeDesktopEngine other;
        c.bar.setEngine(&other);
        QVERIFY(!c.bar.playing());
        QCOMPARE(c.clock.activeTimers(), 0);
        c.clock.advance(1s);
        setState(c.engine, PlayerState::playing);
        QCOMPARE(c.clock.activeTimers(), 0);
        setState(other, PlayerState::playing);
        c.clock.advance(1s);
        QCOMPARE(c.bar.progress(), 2s);

        QSignalSpy changed(&c.bar, &TuLuyenBar::changed);
        c.bar.dispose();
        QCOMPARE(c.clock.activeTimers(), 0);
        setState(other, PlayerState::paused);
        setState(other, PlayerState::playing);
        c.clock.advance(1s);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(c.clock.activeTimers(), 0);
    }
};

QTEST_MAIN(TestTuLuyenBar)
#include "tst_tu_luyen_bar.moc"
