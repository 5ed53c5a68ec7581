// The pre-buffer wait: it pauses, counts the buffered seconds for its card and resumes a paused engine at
// 120 buffered seconds or after 120 s; a viewer who resumes by hand ends it without a second resume.

#include "features/player/windows/pre_buffer_wait.h"

#include "fake_desktop_engine.h"
#include "toolkit/async/virtual_clock.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

// Drives PreBufferWait with a fake engine and a virtual clock, so that its 120 s limit passes
// without real waiting. Waiting connects the engine's statusChanged to check, starts the wait on a
// playing engine and then publishes the paused state itself. From there a test changes the state
// or the buffered seconds through setBuffered, or moves the clock, and reads active, bufferedCount
// and the engine's recorded calls.
Q_DECLARE_METATYPE(tavirelo::player::PlayerState)

namespace {

void setBuffered(test::FakeDesktopEngine& engine, PlayerState state, std::optional<double> bufferedSec) {
    engine.edit([&](DesktopPlayerStatus& status) {
        status.state = state;
        // Cleared first, so that an absent value leaves no statistics behind from an earlier call.
        status.stats.reset();
        if (bufferedSec) status.stats = PlayerStats{.bufferedSec = *bufferedSec};
    });
}

struct Waiting {
    test::FakeDesktopEngine engine;
    VirtualClock clock;
    PreBufferWait wait{engine, clock};

    Waiting() {
        QObject::connect(&engine, &DesktopPlayerEngine::statusChanged, &wait, &PreBufferWait::check);
        // The paused status has to follow start: a playing status seen by check during the wait
        // counts as a resume by hand and would end it.
        setBuffered(engine, PlayerState::playing, 4);
        wait.start();
        setBuffered(engine, PlayerState::paused, 4);
    }
};

}  // namespace

class TestPreBufferWait : public QObject {
    Q_OBJECT

private slots:
    void resumesAt120BufferedSeconds() {
        Waiting w;
        QSignalSpy changed(&w.wait, &PreBufferWait::changed);
        QCOMPARE(w.engine.calls, QStringList{u"pause"_s});
        QVERIFY(w.wait.active());
        // 119.4 rounds to 119 and keeps the wait going; 120 ends it, resumes the engine and
        // releases the timer.
        setBuffered(w.engine, PlayerState::paused, 119.4);
        QVERIFY(w.wait.active());
        QCOMPARE(w.wait.bufferedCount(), 119);
        setBuffered(w.engine, PlayerState::paused, 120);
        QVERIFY(!w.wait.active());
        QCOMPARE(w.engine.calls, (QStringList{u"pause"_s, u"resume"_s}));
        QVERIFY(changed.count() >= 2);
        QCOMPARE(w.clock.activeTimers(), 0);
    }

    void theTimerResumesOnlyAPausedEngine_data() {
        QTest::addColumn<PlayerState>("state");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("paused") << PlayerState::paused << QStringList{u"pause"_s, u"resume"_s};
        QTest::newRow("buffering") << PlayerState::buffering << QStringList{u"pause"_s};
    }
    void theTimerResumesOnlyAPausedEngine() {
        QFETCH(PlayerState, state);
        QFETCH(QStringList, calls);
        Waiting w;
        // 30 s is below the target, so here it is the clock that ends the wait: at 119 s it still
        // runs, one second later it is over.
        setBuffered(w.engine, state, 30);
        w.clock.advance(119s);
        QVERIFY(w.wait.active());
        w.clock.advance(1s);
        QVERIFY(!w.wait.active());
        QCOMPARE(w.engine.calls, calls);
    }

    void resumingByHandEndsTheWaitWithoutASecondResume() {
        Waiting w;
        setBuffered(w.engine, PlayerState::playing, 30);
        QVERIFY(!w.wait.active());
        // Either a full buffer or the elapsed time would resume a wait that was still running, so
        // both are tried after it has ended.
        setBuffered(w.engine, PlayerState::paused, 120);
        w.clock.advance(200s);
        QCOMPARE(w.engine.calls, QStringList{u"pause"_s});
    }

    void watchNowResumesOnce() {
        Waiting w;
        w.wait.end();
        w.wait.end();
        QCOMPARE(w.engine.calls, (QStringList{u"pause"_s, u"resume"_s}));
        QCOMPARE(w.clock.activeTimers(), 0);
    }

    void aSecondStartRestartsTheTimer() {
        Waiting w;
        w.clock.advance(100s);
        // The second start comes at 100 s. At 200 s the first timer would have run out long ago,
        // while the new one has 20 s left.
        w.wait.start();
        w.clock.advance(100s);
        QVERIFY(w.wait.active());
        w.clock.advance(20s);
        QVERIFY(!w.wait.active());
    }

    void theCardCountsClampedWholeSeconds_data() {
        QTest::addColumn<std::optional<double>>("buffered");
        QTest::addColumn<int>("count");
        QTest::newRow("no statistics") << std::optional<double>() << 0;
        QTest::newRow("half rounds up") << std::optional(59.5) << 60;
        QTest::newRow("below 0") << std::optional(-3.0) << 0;
        QTest::newRow("past the target") << std::optional(500.0) << 120;
    }
    void theCardCountsClampedWholeSeconds() {
        QFETCH(std::optional<double>, buffered);
        QFETCH(int, count);
        test::FakeDesktopEngine engine;
        VirtualClock clock;
        // The wait is not started: the count comes from the engine's status alone.
        PreBufferWait wait(engine, clock);
        setBuffered(engine, PlayerState::paused, buffered);
        QCOMPARE(wait.bufferedCount(), count);
    }
};

QTEST_GUILESS_MAIN(TestPreBufferWait)
#include "tst_pre_buffer_wait.moc"
