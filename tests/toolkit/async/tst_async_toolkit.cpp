// Virtual time, timers, sleeping coroutines, liveness guards, detached tasks, the async lock and work on a
// thread of its own.
#include "toolkit/async/async_lock.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/errors.h"
#include "toolkit/async/life_guard.h"
#include "toolkit/async/virtual_clock.h"
#include "toolkit/async/worker_thread.h"
#include "task_wait.h"

using namespace tavirelo;
using namespace std::chrono_literals;

namespace {

// A rule "every 600 s, re-check" as areas write it: a repeating timer from the injected factory.
class Rechecker : public QObject {
public:
    // The timer repeats until stopped, so one start is enough. The connection has this object as
    // its context and ends with it.
    Rechecker(const Clock& clock, TimerFactory& timers) : clock_(clock) {
        Timer* timer = timers.createTimer(this);
        connect(timer, &Timer::timeout, this, [this] { checks << clock_.nowUtc(); });
        timer->start(600s);
    }
    QList<QDateTime> checks;

private:
    const Clock& clock_;
};

// Loads after a delay; answers of superseded loads and loads that outlive the loader are dropped.
class Loader : public QObject {
public:
    Loader(TimerFactory& timers, QStringList& log) : timers_(timers), log_(log) {}
    ~Loader() override { log_ << QStringLiteral("destroyed"); }

    // The name is taken by value because the coroutine reads it after the sleep, when the caller's
    // string may be gone.
    QCoro::Task<> load(QString name, std::chrono::milliseconds delay) {
        // Taken before the first suspension: next() makes the tickets of earlier loads stale, and
        // the guard's destruction makes this one stale too.
        auto ticket = life_.next();
        QStringList& log = log_;  // outlives the loader; `this` may be gone after the co_await
        co_await sleep(timers_, delay);
        // A false ticket does not tell a superseded load from a destroyed loader, so this branch
        // uses only locals and no member.
        if (!ticket) {
            log << QStringLiteral("dropped %1").arg(name);
            co_return;
        }
        current = name;  // touches the loader: only when it is alive and this load is the latest
        log_ << QStringLiteral("applied %1").arg(name);
    }
    QString current;

private:
    TimerFactory& timers_;
    QStringList& log_;
    LifeGuard life_;
};

// The lock, the timers and the log are references held across suspensions, so they must outlive
// the coroutine. The name is a copy.
QCoro::Task<> holdLock(AsyncLock& lock, TimerFactory& timers, QString name, std::chrono::milliseconds work,
                       QStringList& log) {
    // The guard lives until the coroutine's locals are destroyed, which is after the "out" entry.
    // The next holder's "in" therefore always follows it.
    auto guard = co_await lock.lock();
    log << name + QStringLiteral(" in");
    co_await sleep(timers, work);
    log << name + QStringLiteral(" out");
}

// Like holdLock, but with a fixed 10 s of work, so holders of different keys that start together
// also end at the same virtual time.
QCoro::Task<> holdKey(KeyedAsyncLock<QString>& locks, TimerFactory& timers, QString key, QString name,
                      QStringList& log) {
    auto guard = co_await locks.lock(key);
    log << name + QStringLiteral(" in");
    co_await sleep(timers, 10s);
    log << name + QStringLiteral(" out");
}

QCoro::Task<int> failing() {
    throw Exception(QStringLiteral("hỏng rồi"));
    // Not reached, but the co_return makes this function a coroutine: the exception is stored in
    // the task instead of being thrown at the call.
    co_return 0;
}

}  // namespace

class TestAsyncToolkit : public QObject {
    Q_OBJECT
private slots:
    void virtualClockRunsA600SecondRuleInstantly();
    void timersFireInDueOrder();
    void sleepResumesWithinAdvance();
    void wallClockCanJumpWithoutMovingTimers();
    void coroutineDoesNotTouchADestroyedOwner();
    void newerLoadSupersedesOlder();
    void lifeGuardTokens_data();
    void lifeGuardTokens();
    void detachedFailuresReachTheHandler();
    void asyncLockIsFirstComeFirstServed();
    void keyedLocksSerialisePerKey();
    void workOnAThreadGivesItsAnswerOrItsFailure();
};

// The start is 08:00, so the first check is due at 08:10:00 and must not come at 08:09:59. One
// more hour holds 3600 / 600 = 6 checks, which makes 7 in all, the last at 09:10.
void TestAsyncToolkit::virtualClockRunsA600SecondRuleInstantly() {
    VirtualClock clock(QDateTime(QDate(2025, 3, 1), QTime(8, 0), Qt::UTC));
    Rechecker rechecker(clock, clock);
    QElapsedTimer elapsed;
    elapsed.start();
    clock.advance(599s);
    QVERIFY(rechecker.checks.isEmpty());
    clock.advance(1s);
    QCOMPARE(rechecker.checks, QList<QDateTime>{QDateTime(QDate(2025, 3, 1), QTime(8, 10), Qt::UTC)});
    clock.advance(1h);
    QCOMPARE(rechecker.checks.size(), 7);
    QCOMPARE(rechecker.checks.last(), QDateTime(QDate(2025, 3, 1), QTime(9, 10), Qt::UTC));
    // 600 s + 3600 s = 4200 s since the clock was made. A check has just fired at that moment, so
    // the next one is a full period away.
    QCOMPARE(clock.monotonicMs(), qint64(4200'000));
    QCOMPARE(clock.nextDueIn(), std::chrono::milliseconds(600s));
    QVERIFY(elapsed.elapsed() < 1000);  // no waiting: well under the rule's period of 600 s
}

// Timers due at the same time fire in the order they were started, and a timer started during an
// advance still fires within it when it falls due in time.
void TestAsyncToolkit::timersFireInDueOrder() {
    VirtualClock clock;
    QStringList fired;
    QObject context;
    clock.singleShot(30s, &context, [&] { fired << "30s"; });
    clock.singleShot(10s, &context, [&] {
        fired << "10s";
        // Started at 10 s and due at 15 s, so it fires before the 30 s timer although it was
        // started after it.
        clock.singleShot(5s, &context, [&] { fired << "10s+5s"; });  // started while advancing
    });
    clock.singleShot(10s, &context, [&] { fired << "10s second"; });
    Timer* cancelled = clock.singleShot(20s, &context, [&] { fired << "cancelled"; });
    {
        // The context is destroyed before the clock moves, which takes its timer along.
        QObject shortLived;
        clock.singleShot(1s, &shortLived, [&] { fired << "gone with its context"; });
    }
    cancelled->stop();
    // Left are the 30 s timer and the two of 10 s; the stopped one and the one without a context
    // no longer count.
    QCOMPARE(clock.activeTimers(), 3);
    clock.advance(1min);
    QCOMPARE(fired, (QStringList{"10s", "10s second", "10s+5s", "30s"}));
    // False means that nothing was left to advance to.
    QVERIFY(!clock.advanceToNextTimer());
}

void TestAsyncToolkit::sleepResumesWithinAdvance() {
    VirtualClock clock;
    QList<qint64> wokeAt;
    // The lambda captures nothing and takes references as parameters. The closure is a temporary
    // that is gone after this statement while the coroutine still sleeps, so captures would
    // dangle.
    runDetached([](VirtualClock& clock, QList<qint64>& wokeAt) -> QCoro::Task<> {
        co_await sleep(clock, 600s);
        wokeAt << clock.monotonicMs();
        co_await sleep(clock, 15min);
        wokeAt << clock.monotonicMs();
    }(clock, wokeAt));
    // Wakes the first sleep, and the coroutine starts its second one inside this call. That one is
    // due at 600 s + 900 s = 1500 s, which is where the next advance must land.
    clock.advance(600s);
    QCOMPARE(wokeAt, QList<qint64>{600'000});
    QVERIFY(clock.advanceToNextTimer());
    QCOMPARE(wokeAt, (QList<qint64>{600'000, 1'500'000}));
    QCOMPARE(clock.activeTimers(), 0);
}

void TestAsyncToolkit::wallClockCanJumpWithoutMovingTimers() {
    VirtualClock clock(QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC));
    int fired = 0;
    QObject context;
    clock.singleShot(10s, &context, [&] { ++fired; });
    // The wall clock goes back one hour, from 00:00 to 23:00 the day before. The timer still needs
    // its 10 s, because it is measured on the monotonic time that the jump leaves alone.
    clock.setNowUtc(QDateTime(QDate(2024, 12, 31), QTime(23, 0), Qt::UTC));
    clock.advance(9s);
    QCOMPARE(fired, 0);
    QCOMPARE(clock.nowUtc(), QDateTime(QDate(2024, 12, 31), QTime(23, 0, 9), Qt::UTC));
    clock.advance(1s);
    QCOMPARE(fired, 1);
    // Only the two advances count here, 9 s + 1 s.
    QCOMPARE(clock.monotonicMs(), qint64(10'000));
}

void TestAsyncToolkit::coroutineDoesNotTouchADestroyedOwner() {
    VirtualClock clock;
    QStringList log;
    auto* loader = new Loader(clock, log);
    // Runs the load up to its sleep, so the ticket already exists when the loader is deleted.
    runDetached(loader->load(QStringLiteral("a"), 5s));
    delete loader;  // while the load awaits its answer
    clock.advance(5s);
    // The destructor's entry comes first, and the coroutine then wakes and finds its ticket stale.
    // An "applied" entry would mean it had written to a deleted object.
    QCOMPARE(log, (QStringList{"destroyed", "dropped a"}));
}

// Both loads are waiting when the clock moves. The second took a newer ticket, so it is applied at
// 1 s, and the first wakes at 5 s to find its own ticket stale.
void TestAsyncToolkit::newerLoadSupersedesOlder() {
    VirtualClock clock;
    QStringList log;
    Loader loader(clock, log);
    runDetached(loader.load(QStringLiteral("slow"), 5s));
    runDetached(loader.load(QStringLiteral("fast"), 1s));
    clock.advance(5s);
    QCOMPARE(loader.current, QStringLiteral("fast"));
    QCOMPARE(log, (QStringList{"applied fast", "dropped slow"}));
}

// The two columns hold what each token should say after the action. The alive token ends only with
// the guard, by dispose or destruction; the ticket also ends when a newer one is taken or the
// guard is invalidated.
void TestAsyncToolkit::lifeGuardTokens_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("aliveToken");
    QTest::addColumn<bool>("ticket");
    QTest::newRow("nothing") << "" << true << true;
    QTest::newRow("invalidate") << "invalidate" << true << false;
    QTest::newRow("next") << "next" << true << false;
    QTest::newRow("dispose") << "dispose" << false << false;
    QTest::newRow("destroy") << "destroy" << false << false;
}

void TestAsyncToolkit::lifeGuardTokens() {
    QFETCH(QString, action);
    QFETCH(bool, aliveToken);
    QFETCH(bool, ticket);
    auto guard = std::make_unique<LifeGuard>();
    const AliveToken alive = guard->alive();
    const AliveToken current = guard->ticket();
    if (action == u"invalidate") guard->invalidate();
    // The ticket returned by next() must be valid itself, while the one taken before it turns
    // stale.
    if (action == u"next") QVERIFY(guard->next());
    if (action == u"dispose") guard->dispose();
    // The tokens are asked after the guard's memory is gone, so they must not depend on the guard
    // object.
    if (action == u"destroy") guard.reset();
    QCOMPARE(alive.isAlive(), aliveToken);
    QCOMPARE(bool(current), ticket);
    // A token that never came from a guard counts as dead.
    QVERIFY(!AliveToken());
}

void TestAsyncToolkit::detachedFailuresReachTheHandler() {
    QString handled;
    // The task fails without ever suspending, so the handler has run before runDetached returns
    // and the local it writes to is still there.
    runDetached(failing(), [&](std::exception_ptr e) { handled = describeError(e); });
    QCOMPARE(handled, QStringLiteral("hỏng rồi"));

    // The test fails if this exact message does not appear, so the line also checks that a failure
    // without a handler is logged.
    QTest::ignoreMessage(QtWarningMsg, "tác vụ nền lỗi: hỏng rồi");
    runDetached(failing());

    // A handler that throws must not let its exception escape from runDetached; it is logged at
    // the critical level instead.
    QTest::ignoreMessage(QtCriticalMsg, "tác vụ nền: bộ xử lý lỗi ném lỗi: lại hỏng");
    runDetached(failing(), [](std::exception_ptr) { throw Exception(QStringLiteral("lại hỏng")); });
}

void TestAsyncToolkit::asyncLockIsFirstComeFirstServed() {
    VirtualClock clock;
    AsyncLock lock;
    QStringList log;
    runDetached(holdLock(lock, clock, "a", 10s, log));
    runDetached(holdLock(lock, clock, "b", 1s, log));
    runDetached(holdLock(lock, clock, "c", 1s, log));
    // Each call runs until it has to wait: a holds the lock and sleeps, while b and c queue behind
    // it.
    QCOMPARE(lock.waiting(), 2);
    clock.advance(10s);  // a leaves; b gets the lock before anyone arriving now
    // By now b holds the lock and c waits, so d joins the end of the queue. With 1 s of work each
    // they leave at 11 s, 12 s and 13 s.
    runDetached(holdLock(lock, clock, "d", 1s, log));
    clock.advance(1min);
    QCOMPARE(log, (QStringList{"a in", "a out", "b in", "b out", "c in", "c out", "d in", "d out"}));
    QVERIFY(!lock.isLocked());

    std::optional<int> result;
    runDetached([](AsyncLock& lock, std::optional<int>& out) -> QCoro::Task<> {
        // The lock is free and the body never suspends, so the result is there as soon as
        // runDetached returns.
        out = co_await lock.run([]() -> QCoro::Task<int> { co_return 7; });
    }(lock, result));
    QCOMPARE(result, 7);
    QVERIFY(!lock.isLocked());
}

void TestAsyncToolkit::keyedLocksSerialisePerKey() {
    VirtualClock clock;
    KeyedAsyncLock<QString> locks;
    QStringList log;
    runDetached(holdKey(locks, clock, "home", "h1", log));
    runDetached(holdKey(locks, clock, "home", "h2", log));
    runDetached(holdKey(locks, clock, "search", "s1", log));
    // h2 waits for h1 under the same key, while s1 has a key of its own and enters at once.
    QCOMPARE(log, (QStringList{"h1 in", "s1 in"}));
    clock.advance(10s);
    // h1 and s1 are due at the same time. h1 started first, and its release lets h2 in before the
    // timer of s1 fires.
    QCOMPARE(log, (QStringList{"h1 in", "s1 in", "h1 out", "h2 in", "s1 out"}));
    clock.advance(10s);
    runDetached(holdKey(locks, clock, "other", "o1", log));
    // At 20 s h2 has left too, so of the three keys used only "other" still has a holder.
    QCOMPARE(locks.size(), 1);  // idle keys are forgotten
    // Lets o1 finish while the clock, the locks and the log still exist.
    clock.advance(10s);
}

void TestAsyncToolkit::workOnAThreadGivesItsAnswerOrItsFailure() {
    const Qt::HANDLE caller = QThread::currentThreadId();
    // Many short runs: an answer given before the caller waits for it must not be missed.
    for (int i = 0; i < 200; ++i) {
        const Qt::HANDLE ran = test::waitForTask(runOnWorkerThread<Qt::HANDLE>([] { return QThread::currentThreadId(); }));
        QVERIFY(ran != caller);
    }
    // The return type is spelled out because a body that only throws has none to deduce. The
    // exception crosses from the worker thread to the waiting caller with its type kept.
    QVERIFY_THROWS_EXCEPTION(Exception, test::waitForTask(runOnWorkerThread<int>([]() -> int {
        throw Exception(QStringLiteral("ổ đĩa lỗi"));
    })));
    // The same for work without a result.
    QVERIFY_THROWS_EXCEPTION(Exception, test::waitForTask(runOnWorkerThread<void>([] {
        throw Exception(QStringLiteral("ổ đĩa lỗi"));
    })));
}

QTEST_GUILESS_MAIN(TestAsyncToolkit)
#include "tst_async_toolkit.moc"
