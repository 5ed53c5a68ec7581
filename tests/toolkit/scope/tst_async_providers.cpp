// Asynchronous providers: AsyncValue transitions of future, async notifier and stream providers.
#include "toolkit/async/detached.h"
#include "toolkit/async/virtual_clock.h"
#include "toolkit/scope/scope.h"

using namespace tavirelo;
using namespace std::chrono_literals;

namespace {

// Runs future, async notifier and stream providers and compares the list of states a listener
// hears. Most bodies take their outcomes from a Script and sleep on a VirtualClock, so a load ends
// when the test advances the clock and not by real time. This function shortens a state to text: L
// for loading, D with the value, E with the error, joined by "+" when several hold at once, so
// "L+D1" is a reload over a present 1. Listeners are added so that they fire at once, which puts
// the first state at the head of each list.
QString describe(const AsyncValue<int>& value) {
    QStringList parts;
    if (value.isLoading()) parts << QStringLiteral("L");
    if (value.hasValue()) parts << QStringLiteral("D%1").arg(value.value());
    if (value.hasError()) parts << QStringLiteral("E:") + value.errorText();
    return parts.join(u'+');
}

// Each run of the body takes the next outcome: a number, or "!text" for a failure; "=" finishes at once.
struct Script {
    QStringList outcomes;
    int runs = 0;

    QCoro::Task<int> run(TimerFactory& timers) {
        ++runs;
        // Taken before the wait, so two runs that overlap each hold their own outcome. The list
        // must have an entry for each run a test causes, as takeFirst() needs one.
        QString outcome = outcomes.takeFirst();
        const bool immediate = outcome.startsWith(u'=');
        if (immediate) outcome.remove(0, 1);
        // Holds the run until the clock has moved on by one second. With "=" there is no wait:
        // "=7" gives 7 within the call.
        if (!immediate) co_await sleep(timers, 1s);
        // Looked at after "=" was cut off, so "=!x" would fail at once with the text x.
        if (outcome.startsWith(u'!')) throw Exception(outcome.mid(1));
        co_return outcome.toInt();
    }
};

// A number that tests change from outside through set(), so that providers watching it rebuild.
class Switch : public Notifier<int> {
public:
    int build(Ref&) override { return 0; }
    void set(int value) { setState(value); }
};

// The event source of the stream test, whose signal the test emits by hand.
class Source : public QObject {
    Q_OBJECT
signals:
    void changed(int value);
};

// Loads a value; refresh() keeps a present value while it reloads and keeps the failure while it retries.
class ConfigNotifier : public AsyncNotifier<int> {
public:
    // Both are kept as references, so the script and the clock must outlive the notifier. The
    // tests declare them before the scope for that.
    ConfigNotifier(Script& script, VirtualClock& clock) : script_(script), clock_(clock) {}
    QCoro::Task<int> build(Ref&) override { return script_.run(clock_); }

    QCoro::Task<bool> refresh() {
        // Taken before the wait and checked after it. Once the ticket no longer holds, the run
        // must leave the state alone, and refresh() answers false.
        auto alive = ticket();
        // Loading is added beside what is there: D1 becomes L+D1, and a failure E becomes L+E.
        setState(state().toLoading());
        try {
            const int value = co_await script_.run(clock_);
            if (!alive) co_return false;
            setState(AsyncValue<int>::data(value));
        } catch (...) {
            // The failure of an outdated run must not reach the state either, so the check comes
            // first here too.
            if (!alive) co_return false;
            // A failed refresh never removes a present value.
            setState(state().hasValue() ? AsyncValue<int>::data(state().value())
                                        : AsyncValue<int>::failure(std::current_exception()));
        }
        // True means that a value is present, not that the reload worked: a failed refresh over a
        // 1 keeps the 1 and answers true.
        co_return state().hasValue();
    }

private:
    Script& script_;
    VirtualClock& clock_;
};

}  // namespace

class TestAsyncProviders : public QObject {
    Q_OBJECT
private slots:
    void futureProviderTransitions_data();
    void futureProviderTransitions();
    void supersededResultIsDropped();
    void futureWaitsForTheValue();
    void futureFailsWhenTheProviderGoes();
    void asyncNotifierRefreshKeepsValueOrFailure_data();
    void asyncNotifierRefreshKeepsValueOrFailure();
    void asyncNotifierRebuildDropsTheRunningBuild();
    void streamProviderFollowsItsSource();
    void whenPicksWhatToShow_data();
    void whenPicksWhatToShow();
};

// outcomes feeds the runs of the body in order, steps says what the test does after listening, and
// expected is the full list of states heard.
void TestAsyncProviders::futureProviderTransitions_data() {
    QTest::addColumn<QStringList>("outcomes");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("first load") << QStringList{"1"} << QStringList{"advance"} << QStringList{"L", "D1"};
    QTest::newRow("first load fails") << QStringList{"!mất mạng"} << QStringList{"advance"}
                                      << QStringList{"L", "E:mất mạng"};
    // The body ends before the listener is first told, so no L is heard.
    QTest::newRow("finished at once") << QStringList{"=7"} << QStringList{} << QStringList{"D7"};
    QTest::newRow("refresh keeps the value")
        << QStringList{"1", "2"} << QStringList{"advance", "refresh", "advance"}
        << QStringList{"L", "D1", "L+D1", "D2"};
    QTest::newRow("retry keeps the failure")
        << QStringList{"!mất mạng", "3"} << QStringList{"advance", "invalidate", "advance"}
        << QStringList{"L", "E:mất mạng", "L+E:mất mạng", "D3"};
    QTest::newRow("failed retry shows the new failure")
        << QStringList{"!một", "!hai"} << QStringList{"advance", "refresh", "advance"}
        << QStringList{"L", "E:một", "L+E:một", "E:hai"};
    // The value and the new error stand side by side here, whereas ConfigNotifier::refresh() drops
    // the error.
    QTest::newRow("failed reload keeps the value")
        << QStringList{"1", "!hỏng"} << QStringList{"advance", "refresh", "advance"}
        << QStringList{"L", "D1", "L+D1", "D1+E:hỏng"};
    // The second run ends within refresh and gives 1 again, so the listener hears neither a
    // loading state nor a second D1.
    QTest::newRow("equal reload is not announced")
        << QStringList{"1", "=1"} << QStringList{"advance", "refresh"} << QStringList{"L", "D1"};
}

void TestAsyncProviders::futureProviderTransitions() {
    QFETCH(QStringList, outcomes);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    VirtualClock clock;
    Script script{outcomes};
    const auto valueProvider = FutureProvider<int>("valueProvider", [&](Ref&) { return script.run(clock); });
    ProviderScope scope;
    QStringList seen;
    auto sub = scope.listen(valueProvider, [&](const AsyncValue<int>& next) { seen << describe(next); }, true);
    for (const QString& step : steps) {
        // One second is the sleep of a scripted run, so an advance ends the run that is waiting.
        if (step == u"advance") clock.advance(1s);
        if (step == u"refresh") scope.refresh(valueProvider);
        if (step == u"invalidate") {
            // invalidate() alone leaves the rebuild for later. The flush starts it now, so the
            // next advance finds a run to end.
            scope.invalidate(valueProvider);
            scope.flush();
        }
    }
    QCOMPARE(seen, expected);
}

void TestAsyncProviders::supersededResultIsDropped() {
    VirtualClock clock;
    int builds = 0;
    const auto keyProvider = NotifierProvider<Switch>("keyProvider");
    const auto slowProvider = FutureProvider<int>("slowProvider", [&](Ref& ref) -> QCoro::Task<int> {
        // The key is watched before the wait, so a change of it can restart the body while the
        // first run still sleeps.
        const int key = ref.watch(keyProvider);
        const int delay = ++builds == 1 ? 5 : 1;  // the first run ends last
        co_await sleep(clock, std::chrono::seconds(delay));
        // builds is read after the wait. The second run gives 2 * 10 + 2 = 22; the first, due at 5
        // s, would give 0 * 10 + 2 = 2 and is the result that must not show.
        co_return key * 10 + builds;
    });
    ProviderScope scope;
    QStringList seen;
    auto sub = scope.listen(slowProvider, [&](const AsyncValue<int>& next) { seen << describe(next); }, true);
    scope.notifier(keyProvider)->set(2);
    // Starts the second run before the clock moves, so both runs are waiting at once.
    scope.flush();
    clock.advance(10s);
    // A single L covers both runs, as the state was still loading when the second began.
    QCOMPARE(seen, (QStringList{"L", "D22"}));
}

void TestAsyncProviders::futureWaitsForTheValue() {
    VirtualClock clock;
    Script script{{"4"}};
    const auto valueProvider = FutureProvider<int>("valueProvider", [&](Ref&) { return script.run(clock); }, AutoDispose);
    const auto doubledProvider = FutureProvider<int>("doubledProvider", [&](Ref& ref) -> QCoro::Task<int> {
        // Waits for the other provider's value and not its loading state: 2 * 4 = 8.
        co_return 2 * co_await ref.future(valueProvider);
    });
    ProviderScope scope;
    std::optional<int> result;
    // The lambda captures nothing and gets all it needs as parameters. Captures would live in the
    // temporary closure, which is gone when the coroutine resumes after its wait.
    runDetached([](ProviderScope& scope, const auto& provider, std::optional<int>& out) -> QCoro::Task<> {
        out = co_await scope.future(provider);
    }(scope, doubledProvider, result));
    scope.flush();
    QVERIFY(scope.exists(valueProvider));  // kept while awaited, although AutoDispose
    QVERIFY(!result);
    clock.advance(1s);
    QCOMPARE(result, 8);
    // The wait is over, so nothing holds valueProvider any longer and the flush disposes it,
    // though doubledProvider was declared without AutoDispose.
    scope.flush();
    QVERIFY(!scope.exists(valueProvider));
}

void TestAsyncProviders::futureFailsWhenTheProviderGoes() {
    VirtualClock clock;
    Script script{{"4"}};
    const auto valueProvider = FutureProvider<int>("valueProvider", [&](Ref&) { return script.run(clock); });
    // Declared outside the block because the error callback writes to it when the scope goes.
    QString failure;
    {
        ProviderScope scope;
        // The scope ends while the body still sleeps. The waiter must hear a failure then, as no
        // value can reach it any more.
        runDetached(scope.future(valueProvider), [&](std::exception_ptr e) { failure = describeError(e); });
    }
    clock.advance(1s);  // lets the body end; its result goes nowhere
    QCOMPARE(failure, QStringLiteral("valueProvider đã bị huỷ trước khi tải xong"));
}

void TestAsyncProviders::asyncNotifierRefreshKeepsValueOrFailure_data() {
    QTest::addColumn<QStringList>("outcomes");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("answer");
    QTest::newRow("refresh of a value")
        << QStringList{"1", "2"} << QStringList{"L", "D1", "L+D1", "D2"} << true;
    // Ends in a plain D1: refresh() puts the value back without the error.
    QTest::newRow("failed refresh keeps the value")
        << QStringList{"1", "!hỏng"} << QStringList{"L", "D1", "L+D1", "D1"} << true;
    QTest::newRow("retry after a failure")
        << QStringList{"!một", "3"} << QStringList{"L", "E:một", "L+E:một", "D3"} << true;
    // No value was ever loaded, so there is none to keep: the new failure replaces the old one and
    // the answer is false.
    QTest::newRow("failed retry") << QStringList{"!một", "!hai"} << QStringList{"L", "E:một", "L+E:một", "E:hai"}
                                  << false;
}

void TestAsyncProviders::asyncNotifierRefreshKeepsValueOrFailure() {
    QFETCH(QStringList, outcomes);
    QFETCH(QStringList, expected);
    QFETCH(bool, answer);
    VirtualClock clock;
    Script script{outcomes};
    // The factory is needed because ConfigNotifier has no default constructor.
    const auto configProvider = AsyncNotifierProvider<ConfigNotifier>(
        "configProvider", [&] { return new ConfigNotifier(script, clock); });
    ProviderScope scope;
    QStringList seen;
    auto sub = scope.listen(configProvider, [&](const AsyncValue<int>& next) { seen << describe(next); }, true);
    // Ends the first build, which used the first outcome. refresh() below takes the second.
    clock.advance(1s);
    std::optional<bool> refreshed;
    runDetached([](ConfigNotifier* notifier, std::optional<bool>& out) -> QCoro::Task<> {
        out = co_await notifier->refresh();
    }(scope.notifier(configProvider), refreshed));
    clock.advance(1s);
    QCOMPARE(seen, expected);
    // An empty optional equals neither true nor false, so this also checks that refresh() came to
    // its end.
    QCOMPARE(refreshed, answer);
}

void TestAsyncProviders::asyncNotifierRebuildDropsTheRunningBuild() {
    VirtualClock clock;
    Script script{{"1", "2"}};
    const auto configProvider = AsyncNotifierProvider<ConfigNotifier>(
        "configProvider", [&] { return new ConfigNotifier(script, clock); });
    ProviderScope scope;
    QStringList seen;
    auto sub = scope.listen(configProvider, [&](const AsyncValue<int>& next) { seen << describe(next); }, true);
    clock.advance(500ms);
    // The second run starts at 0.5 s with the outcome 2 and is due at 1.5 s.
    scope.refresh(configProvider);  // the first build's answer (due at 1 s) is dropped
    std::optional<int> awaited;
    runDetached([](ConfigNotifier* notifier, std::optional<int>& out) -> QCoro::Task<> {
        out = co_await notifier->future();
    }(scope.notifier(configProvider), awaited));
    // Passes both due times, so the first answer would show as D1 if it were let through.
    clock.advance(2s);
    QCOMPARE(seen, (QStringList{"L", "D2"}));
    QCOMPARE(awaited, 2);
    // Both runs took place; the first one's answer was dropped, not its start prevented.
    QCOMPARE(script.runs, 2);
}

void TestAsyncProviders::streamProviderFollowsItsSource() {
    Source first;
    Source second;
    const auto switchProvider = NotifierProvider<Switch>("switchProvider");
    // A new switch value gives another pointer, which makes valueProvider rebuild and connect to
    // the other source.
    const auto sourceProvider = Provider<Source*>("sourceProvider", [&](Ref& ref) {
        return ref.watch(switchProvider) == 0 ? &first : &second;
    });
    const auto valueProvider = StreamProvider<int>("valueProvider", [&](Ref& ref, StreamSink<int> sink) {
        // The sink's context is the receiver of the connection, which ties it to this build.
        // Without it the first source would go on feeding the provider after the switch.
        QObject::connect(ref.watch(sourceProvider), &Source::changed, sink.context(), [sink](int value) {
            if (value < 0) {
                // An error doesn't end the stream: it stands beside the last value, as in D1+E:âm,
                // and the 2 that follows clears it.
                sink.addError(std::make_exception_ptr(Exception(QStringLiteral("âm"))));
            } else {
                sink.add(value);
            }
        });
    });
    ProviderScope scope;
    QStringList seen;
    auto sub = scope.listen(valueProvider, [&](const AsyncValue<int>& next) { seen << describe(next); }, true);
    emit first.changed(1);
    emit first.changed(-1);
    emit first.changed(2);
    scope.notifier(switchProvider)->set(1);
    scope.flush();
    emit first.changed(3);  // the old build's connection is gone
    emit second.changed(4);
    // After the switch the last value stays under loading as L+D2 until the second source speaks.
    // The 3 from the first source is missing.
    QCOMPARE(seen, (QStringList{"L", "D1", "D1+E:âm", "D2", "L+D2", "D4"}));
}

void TestAsyncProviders::whenPicksWhatToShow_data() {
    // An index into the list of states in whenPicksWhatToShow(), so the two orders must stay in
    // step.
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("shown");
    QTest::newRow("first load") << 0 << "splash";
    QTest::newRow("value") << 1 << "page 5";
    QTest::newRow("refresh of a value") << 2 << "page 5";
    QTest::newRow("failure") << 3 << "error x";
    QTest::newRow("retry after a failure") << 4 << "error x";
    QTest::newRow("failed reload") << 5 << "error x";
}

void TestAsyncProviders::whenPicksWhatToShow() {
    QFETCH(int, state);
    QFETCH(QString, shown);
    const auto failure = std::make_exception_ptr(Exception(QStringLiteral("x")));
    const QList<AsyncValue<int>> states{AsyncValue<int>::loading(),
                                        AsyncValue<int>::data(5),
                                        AsyncValue<int>::data(5).toLoading(),
                                        AsyncValue<int>::failure(failure),
                                        AsyncValue<int>::failure(failure).toLoading(),
                                        AsyncValue<int>::data(5).withError(failure)};
    // An error goes before a value and a value before loading: 5 with an error shows "error x", 5
    // while loading shows "page 5", and the splash is left for loading with nothing else.
    const QString result = states[state].when(
        [](int value) { return QStringLiteral("page %1").arg(value); },
        [](std::exception_ptr, const QString& text) { return QStringLiteral("error ") + text; },
        [] { return QStringLiteral("splash"); });
    QCOMPARE(result, shown);
}

QTEST_GUILESS_MAIN(TestAsyncProviders)
#include "tst_async_providers.moc"
