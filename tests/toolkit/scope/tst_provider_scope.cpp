// The provider scope: rebuilds, selection, dependency tracking, invalidation, disposal, families, overrides.
#include "toolkit/scope/scope.h"

using namespace tavirelo;

namespace {

// A service whose destruction the tests can see.
class Service : public QObject {
public:
    // With no log given, the destruction goes unrecorded. A log that is given must outlive the
    // service, whose destructor writes to it.
    explicit Service(int value, QStringList* log = nullptr) : value(value), log_(log) {}
    ~Service() override {
        if (log_) log_->append(QStringLiteral("delete %1").arg(value));
    }
    int value;

private:
    QStringList* log_;
};

// builds counts the calls of build() on this one object, which shows whether a rebuild reused it.
// The state starts again from 0 with each build.
class Counter : public Notifier<int> {
public:
    int build(Ref&) override {
        ++builds;
        return 0;
    }
    void set(int value) { setState(value); }
    int builds = 0;
};

// A family key of two fields. Members are found by value, so it needs both the comparison and the
// hash below.
struct RankingRange {
    QString period;
    int limit = 0;
    bool operator==(const RankingRange&) const = default;
};
// Hashes the same two fields that operator== compares, so equal ranges give equal hashes. A field
// added to one must be taken into account in the other.
size_t qHash(const RankingRange& range, size_t seed) { return qHashMulti(seed, range.period, range.limit); }

// The first call lets pending work of the scopes run. The second is needed because, with no event
// loop running, processEvents() leaves objects passed to deleteLater() alive.
void drain() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

class TestProviderScope : public QObject {
    Q_OBJECT
private slots:
    void rebuildsOnlyWhenTheWatchedValueChanges_data();
    void rebuildsOnlyWhenTheWatchedValueChanges();
    void selectRebuildsOnlyWhenTheProjectionChanges();
    void dependenciesAreTrackedAnewOnEachBuild();
    void invalidateIsLazyAndRefreshIsImmediate();
    void diamondRebuildsOnceWithConsistentInputs();
    void listenGivesPreviousAndNextAndCanFireAtOnce();
    void listenHearsFailures();
    void refListenEndsWithTheBuild();
    void autoDisposeAfterTheLastListenerInOrder();
    void keepAliveLinkHoldsUntilClosed();
    void keptProvidersLiveWithoutListeners();
    void ownedServiceIsDeletedAfterItsReplacement();
    void familyMembersAreKeyedByValue();
    void familyInvalidateReachesEveryMember();
    void overrideWithValue();
    void overrideWithWatchingBodyIsRecomputed();
    void familyOverrides();
    void mustOverrideFailsWithTheProviderName_data();
    void mustOverrideFailsWithTheProviderName();
    void dependencyCycleIsReported();
    void notifierKeepsItsObjectAcrossRebuilds();
    void staleRefThrows();
    void scopeDestructionDisposesWatchersFirst();
};

void TestProviderScope::rebuildsOnlyWhenTheWatchedValueChanges_data() {
    // The states are set one after another with no flush between them, starting from a counter at
    // 0.
    QTest::addColumn<QList<int>>("states");
    QTest::addColumn<int>("expectedRebuilds");
    QTest::addColumn<int>("expectedNotifications");
    // Setting 0 over 0 is no change, so the watcher isn't even rebuilt.
    QTest::newRow("equal value") << QList<int>{0} << 0 << 0;
    QTest::newRow("new value") << QList<int>{1} << 1 << 1;
    QTest::newRow("same value twice") << QList<int>{2, 2} << 1 << 1;
    // The flush comes after both sets, so the one rebuild sees 4 and gives 8; 6 is never computed.
    QTest::newRow("two values, one flush") << QList<int>{3, 4} << 1 << 1;
    // The watcher rebuilds (its input changed twice) but gives an equal value: its listeners hear nothing.
    QTest::newRow("back to the old value") << QList<int>{5, 0} << 1 << 0;
}

void TestProviderScope::rebuildsOnlyWhenTheWatchedValueChanges() {
    QFETCH(QList<int>, states);
    QFETCH(int, expectedRebuilds);
    QFETCH(int, expectedNotifications);
    int builds = 0;
    int notifications = 0;
    const auto counterProvider = NotifierProvider<Counter>("counterProvider");
    const auto doubledProvider = Provider<int>("doubledProvider", [&](Ref& ref) {
        ++builds;
        return ref.watch(counterProvider) * 2;
    });
    ProviderScope scope;
    auto sub = scope.listen(doubledProvider, [&](int) { ++notifications; });
    // listen() builds the provider itself, although the callback isn't called for that first
    // value.
    QCOMPARE(builds, 1);
    for (int state : states) scope.notifier(counterProvider)->set(state);
    scope.flush();
    // Takes off the first build, which belongs to listen() and not to the changes.
    QCOMPARE(builds - 1, expectedRebuilds);
    QCOMPARE(notifications, expectedNotifications);
    QCOMPARE(scope.read(doubledProvider), states.last() * 2);
}

void TestProviderScope::selectRebuildsOnlyWhenTheProjectionChanges() {
    int builds = 0;
    const auto counterProvider = NotifierProvider<Counter>("counterProvider");
    const auto parityProvider = Provider<QString>("parityProvider", [&](Ref& ref) {
        ++builds;
        // The body depends on n % 2 alone: going from 2 to 4 leaves the projection at 0 and causes
        // no rebuild.
        return ref.select(counterProvider, [](int n) { return n % 2; }) ? QStringLiteral("lẻ") : QStringLiteral("chẵn");
    });
    ProviderScope scope;
    QList<int> heard;
    // The callback does nothing, but the provider needs a listener for flush() to rebuild it.
    auto sub = scope.listen(parityProvider, [](const QString&) {});
    // The tens start at 0 and stay there up to 7. 12 makes them 1, 15 leaves them, and 21 makes
    // them 2.
    auto projected = scope.listen(counterProvider.select([](int n) { return n / 10; }),
                                  [&](const std::optional<int>&, const int& next) { heard << next; });
    for (int value : {2, 4, 5, 7, 12, 15, 21}) {
        scope.notifier(counterProvider)->set(value);
        // A flush after each value lets each step count alone. One flush at the end would merge
        // the changes into a single rebuild.
        scope.flush();
    }
    // The parity changes at 5, 12 and 15; the tens at 12 and 21.
    QCOMPARE(builds, 1 + 3);
    QCOMPARE(scope.read(parityProvider), QStringLiteral("lẻ"));
    QCOMPARE(heard, (QList<int>{1, 2}));
    // A projection can be read directly as well: 21 + 1 = 22.
    QCOMPARE(scope.read(counterProvider.select([](int n) { return n + 1; })), 22);
}

void TestProviderScope::dependenciesAreTrackedAnewOnEachBuild() {
    int builds = 0;
    const auto switchProvider = NotifierProvider<Counter>("switchProvider");
    const auto aProvider = NotifierProvider<Counter>("aProvider");
    const auto bProvider = NotifierProvider<Counter>("bProvider");
    const auto pickedProvider = Provider<int>("pickedProvider", [&](Ref& ref) {
        ++builds;
        // One branch runs in each build, so just one of a and b is watched at a time, and which
        // one can change from build to build.
        return ref.watch(switchProvider) == 0 ? ref.watch(aProvider) : ref.watch(bProvider);
    });
    ProviderScope scope;
    auto sub = scope.listen(pickedProvider, [](int) {});
    scope.notifier(bProvider)->set(7);
    scope.flush();
    QCOMPARE(builds, 1);  // b is not watched yet
    scope.notifier(switchProvider)->set(1);
    scope.flush();
    QCOMPARE(builds, 2);
    // The 7 was set while b was unwatched. The rebuild reads the current value, so nothing was
    // lost.
    QCOMPARE(scope.read(pickedProvider), 7);
    scope.notifier(aProvider)->set(3);
    scope.flush();
    QCOMPARE(builds, 2);  // a was dropped with the rebuild
    // b is watched since the last rebuild, so now its change counts.
    scope.notifier(bProvider)->set(8);
    scope.flush();
    QCOMPARE(builds, 3);
    QCOMPARE(scope.read(pickedProvider), 8);
}

void TestProviderScope::invalidateIsLazyAndRefreshIsImmediate() {
    int builds = 0;
    // Gives the number of the build as its value, so each rebuild is visible as a new value.
    const auto stampProvider = Provider<int>("stampProvider", [&](Ref&) { return ++builds; });
    ProviderScope scope;
    QCOMPARE(scope.read(stampProvider), 1);

    scope.invalidate(stampProvider);
    QCOMPARE(builds, 1);  // nobody listens: nothing runs until it is read
    scope.flush();
    QCOMPARE(builds, 1);
    QCOMPARE(scope.read(stampProvider), 2);

    // Unlike invalidate(), refresh() runs the body before it returns and hands back the new value.
    QCOMPARE(scope.refresh(stampProvider), 3);
    QCOMPARE(builds, 3);

    QList<int> heard;
    auto sub = scope.listen(stampProvider, [&](int value) { heard << value; });
    // Two calls before the next turn make one rebuild, so 4 is heard and no 5 follows.
    scope.invalidate(stampProvider);
    scope.invalidate(stampProvider);
    QVERIFY(heard.isEmpty());
    QCoreApplication::processEvents();  // a listened provider rebuilds at the next turn, once
    QCOMPARE(heard, QList<int>{4});
}

void TestProviderScope::diamondRebuildsOnceWithConsistentInputs() {
    QStringList seen;
    // The source feeds left (+ 1) and right (* 10), and bottom joins the two, so one change
    // reaches bottom by two ways.
    const auto sourceProvider = NotifierProvider<Counter>("sourceProvider");
    const auto leftProvider = Provider<int>("leftProvider", [&](Ref& ref) { return ref.watch(sourceProvider) + 1; });
    const auto rightProvider = Provider<int>("rightProvider", [&](Ref& ref) { return ref.watch(sourceProvider) * 10; });
    const auto bottomProvider = Provider<QString>("bottomProvider", [&](Ref& ref) {
        // Each text seen here is one build of bottom. A build that ran with one side still old
        // would leave "3/0" or "1/20" in the list.
        const QString text = QStringLiteral("%1/%2").arg(ref.watch(leftProvider)).arg(ref.watch(rightProvider));
        seen << text;
        return text;
    });
    ProviderScope scope;
    auto sub = scope.listen(bottomProvider, [](const QString&) {});
    scope.notifier(sourceProvider)->set(2);
    QCOMPARE(scope.read(bottomProvider), QStringLiteral("3/20"));  // a read pulls the change through
    // The read has already done the rebuild, so the flush must not add another entry.
    scope.flush();
    QCOMPARE(seen, (QStringList{"1/0", "3/20"}));
}

void TestProviderScope::listenGivesPreviousAndNextAndCanFireAtOnce() {
    const auto counterProvider = NotifierProvider<Counter>("counterProvider");
    ProviderScope scope;
    QStringList heard;
    auto record = [&](const std::optional<int>& prev, const int& next) {
        heard << QStringLiteral("%1→%2").arg(prev ? QString::number(*prev) : QStringLiteral("-")).arg(next);
    };
    // Fires at once with no previous value, which gives "-→0".
    auto immediate = scope.listen(counterProvider, record, true);
    scope.notifier(counterProvider)->set(1);
    // An equal value isn't announced, so there is no "1→1". The changes around it are heard
    // without a flush.
    scope.notifier(counterProvider)->set(1);
    scope.notifier(counterProvider)->set(2);
    QCOMPARE(heard, (QStringList{"-→0", "0→1", "1→2"}));
    // A closed subscription hears nothing more, so the 3 set next doesn't reach the list.
    immediate.close();
    scope.notifier(counterProvider)->set(3);
    QCOMPARE(heard.size(), 3);
}

void TestProviderScope::listenHearsFailures() {
    // Captured by reference, so the same provider can fail first and succeed after it is
    // invalidated.
    bool fail = true;
    const auto flakyProvider = Provider<int>("flakyProvider", [&](Ref&) {
        if (fail) throw Exception(QStringLiteral("hỏng"));
        return 1;
    });
    ProviderScope scope;
    QStringList errors;
    QList<int> values;
    // The last argument receives failures, the first callback values. With true in between, the
    // failure of the first build is reported at once.
    auto sub = scope.listen(flakyProvider, [&](int v) { values << v; }, true,
                            [&](std::exception_ptr e) { errors << describeError(e); });
    QCOMPARE(errors, QStringList{"hỏng"});
    // Listening turned the failure into a callback; reading throws it to the caller.
    QVERIFY_THROWS_EXCEPTION(Exception, scope.read(flakyProvider));
    fail = false;
    scope.invalidate(flakyProvider);
    // The listener survives the failure and hears the 1 of the next build.
    scope.flush();
    QCOMPARE(values, QList<int>{1});
}

void TestProviderScope::refListenEndsWithTheBuild() {
    QList<int> heard;
    const auto counterProvider = NotifierProvider<Counter>("counterProvider");
    const auto logProvider = Provider<int>("logProvider", [&](Ref& ref) {
        ref.listen(counterProvider, [&](const std::optional<int>& prev, const int& next) {
            // Leaves out a call without a previous value, so the list holds changes alone.
            if (prev) heard << next;
        });
        return 0;
    });
    ProviderScope scope;
    // Reading is enough to run the body, and ref.listen() then works without a listener on
    // logProvider itself.
    scope.read(logProvider);
    scope.notifier(counterProvider)->set(5);
    QCOMPARE(heard, QList<int>{5});
    scope.refresh(logProvider);  // the rebuild listens again; the old listener is gone
    // If the listener of the first build were still there, 6 would be heard twice.
    scope.notifier(counterProvider)->set(6);
    QCOMPARE(heard, (QList<int>{5, 6}));
}

void TestProviderScope::autoDisposeAfterTheLastListenerInOrder() {
    QStringList log;
    const auto baseProvider = Provider<Service*>("baseProvider", [&](Ref& ref) {
        ref.onDispose([&] { log << "base dispose"; });
        // The unique_ptr hands the service to the scope, which deletes it when the provider is
        // disposed.
        return std::make_unique<Service>(1, &log);
    }, AutoDispose);
    const auto topProvider = Provider<int>("topProvider", [&](Ref& ref) {
        // Callbacks run in the order in which they were registered: first, then second.
        ref.onDispose([&] { log << "top first"; });
        ref.onDispose([&] { log << "top second"; });
        // Watching holds baseProvider for as long as topProvider lives, so base needs no listener
        // of its own.
        return ref.watch(baseProvider)->value + 1;
    }, AutoDispose);
    ProviderScope scope;
    auto first = scope.listen(topProvider, [](int) {});
    auto second = scope.listen(topProvider, [](int) {});
    first.close();
    // Gives a wrong disposal the chance to happen before the check; one of the two listeners is
    // still there.
    drain();
    QVERIFY(scope.exists(topProvider));
    second.close();
    QVERIFY(scope.exists(topProvider));  // goes at the next turn of the event loop
    drain();
    QVERIFY(!scope.exists(topProvider));
    QVERIFY(!scope.exists(baseProvider));
    // The watcher goes before what it watches, so topProvider's callbacks run while the base
    // service still lives. The service is deleted after base's own callback.
    QCOMPARE(log, (QStringList{"top first", "top second", "base dispose", "delete 1"}));

    // Read without listening: created, then disposed at the next flush.
    QCOMPARE(scope.read(topProvider), 2);
    QVERIFY(scope.exists(topProvider));
    drain();
    QVERIFY(!scope.exists(topProvider));
}

void TestProviderScope::keepAliveLinkHoldsUntilClosed() {
    KeepAliveLink link;
    const auto cachedProvider = Provider<int>("cachedProvider", [&](Ref& ref) {
        // The link is stored outside the body, because the test must close it after the build is
        // over.
        link = ref.keepAlive();
        return 1;
    }, AutoDispose);
    ProviderScope scope;
    scope.read(cachedProvider);
    scope.flush();
    // Nobody listens, so without the link this flush would have disposed the provider.
    QVERIFY(scope.exists(cachedProvider));
    // Closing the link takes away the last hold, and the next flush disposes the provider.
    link.close();
    scope.flush();
    QVERIFY(!scope.exists(cachedProvider));
}

void TestProviderScope::keptProvidersLiveWithoutListeners() {
    int builds = 0;
    const auto keptProvider = Provider<int>("keptProvider", [&](Ref&) { return ++builds; });
    ProviderScope scope;
    {
        // The subscription ends with its block, which leaves the provider without a listener.
        auto sub = scope.listen(keptProvider, [](int) {});
    }
    drain();
    QVERIFY(scope.exists(keptProvider));
    // Still the first value: without AutoDispose the provider is neither disposed nor built again.
    QCOMPARE(scope.read(keptProvider), 1);
}

void TestProviderScope::ownedServiceIsDeletedAfterItsReplacement() {
    // Declared before the scope, because the last service writes to it when the scope goes.
    QStringList log;
    const auto counterProvider = NotifierProvider<Counter>("counterProvider");
    const auto serviceProvider = Provider<Service*>("serviceProvider", [&](Ref& ref) {
        // Each counter value gives a new service: the first holds 0, the one after set(1) holds 1.
        return std::make_unique<Service>(ref.watch(counterProvider), &log);
    });
    Service external(99);
    // A plain pointer is borrowed, not owned. external lives on the stack, so deleting it would be
    // an error.
    const auto borrowedProvider = Provider<Service*>("borrowedProvider", [&](Ref&) { return &external; });
    // Turns null when the service is destroyed, so the test can ask whether it lives without
    // touching a dead object.
    QPointer<Service> first;
    {
        ProviderScope scope;
        first = scope.read(serviceProvider);
        scope.read(borrowedProvider);
        QList<int> seenByListener;
        auto sub = scope.listen(serviceProvider, [&](const std::optional<Service*>& prev, Service* next) {
            Q_UNUSED(next);
            seenByListener << (*prev)->value;  // the old service still lives while listeners move on
        });
        scope.notifier(counterProvider)->set(1);
        scope.flush();
        QCOMPARE(seenByListener, QList<int>{0});
        // The flush has put the new service in place, but the old one waits for the event loop
        // before it is deleted. Listeners that still hold its pointer can let go first.
        QVERIFY(first);
        drain();
        QVERIFY(!first);
        QCOMPARE(scope.read(serviceProvider)->value, 1);
    }
    // "delete 0" came with drain(), "delete 1" with the end of the scope.
    QCOMPARE(log, (QStringList{"delete 0", "delete 1"}));
    QCOMPARE(external.value, 99);  // a borrowed object is never deleted
}

void TestProviderScope::familyMembersAreKeyedByValue() {
    int builds = 0;
    const auto titleProvider = Provider<QString>::family<QString>("titleProvider", [&](Ref&, const QString& alias) {
        ++builds;
        return alias.toUpper();
    });
    const auto rankingProvider = Provider<QString>::family<RankingRange>(
        "rankingProvider", [](Ref&, const RankingRange& range) { return range.period + QString::number(range.limit); });
    // A key type from the standard library works too, here hashed and compared as std::string.
    const auto squareProvider = Provider<int>::family<std::string>(
        "squareProvider", [](Ref&, const std::string& key) { return int(key.size() * key.size()); });
    ProviderScope scope;
    QCOMPARE(scope.read(titleProvider(QStringLiteral("tau-ma"))), QStringLiteral("TAU-MA"));
    // Built at run time, so it shares no data with the literal above. Equal content must find the
    // same member, which leaves builds at 1.
    QCOMPARE(scope.read(titleProvider(QString::fromUtf8("tau-") + "ma")), QStringLiteral("TAU-MA"));
    QCOMPARE(builds, 1);
    QCOMPARE(scope.read(titleProvider(QStringLiteral("khac"))), QStringLiteral("KHAC"));
    QCOMPARE(builds, 2);
    // Asking whether a member exists must not create it; the read below does that.
    QVERIFY(scope.exists(rankingProvider({"week", 10})) == false);
    QCOMPARE(scope.read(rankingProvider({"week", 10})), QStringLiteral("week10"));
    QVERIFY(scope.exists(rankingProvider({"week", 10})));
    // The period is the same and the limit differs, so this is another member.
    QVERIFY(!scope.exists(rankingProvider({"week", 20})));
    QCOMPARE(scope.read(squareProvider("abc")), 9);
    QVERIFY(scope.exists(squareProvider(std::string("ab") + "c")));
}

void TestProviderScope::familyInvalidateReachesEveryMember() {
    int builds = 0;
    const auto memberProvider = Provider<int>::family<int>("memberProvider", [&](Ref&, const int& key) {
        ++builds;
        return key;
    });
    ProviderScope scope;
    scope.read(memberProvider(1));
    scope.read(memberProvider(2));
    // Given the family and not one member, invalidate() reaches both: two builds for the first
    // reads and two for the next make 4.
    scope.invalidate(memberProvider);
    scope.read(memberProvider(1));
    scope.read(memberProvider(2));
    QCOMPARE(builds, 4);
    // Given a single member, it leaves the other alone, so just member 1 is built again, which
    // makes 5.
    scope.invalidate(memberProvider(1));
    scope.read(memberProvider(1));
    scope.read(memberProvider(2));
    QCOMPARE(builds, 5);
}

void TestProviderScope::overrideWithValue() {
    const auto deviceKindProvider = Provider<QString>("deviceKindProvider", [](Ref&) { return QStringLiteral("tv"); });
    const auto layoutProvider = Provider<QString>("layoutProvider", [&](Ref& ref) {
        return QStringLiteral("layout:") + ref.watch(deviceKindProvider);
    });
    ProviderScope plain;
    // The override belongs to this scope. The same provider objects still give "tv" in the plain
    // one.
    ProviderScope overridden({deviceKindProvider.overrideWithValue(QStringLiteral("desktop"))});
    QCOMPARE(plain.read(layoutProvider), QStringLiteral("layout:tv"));
    // layoutProvider isn't overridden itself; what it watches resolves to the overridden provider.
    QCOMPARE(overridden.read(layoutProvider), QStringLiteral("layout:desktop"));
}

void TestProviderScope::overrideWithWatchingBodyIsRecomputed() {
    const auto sessionProvider = NotifierProvider<Counter>("sessionProvider");
    // Has no body of its own and fails when read, unless a scope overrides it.
    const auto userIdProvider = Provider<std::optional<int>>("userIdProvider", mustOverride);
    // The replacement body may watch other providers, and a change of the session runs it again: 3
    // gives 300, 0 gives nullopt.
    ProviderScope scope({userIdProvider.overrideWith([&](Ref& ref) -> std::optional<int> {
        const int session = ref.watch(sessionProvider);
        if (session == 0) return std::nullopt;
        return session * 100;
    })});
    QList<std::optional<int>> heard;
    auto sub = scope.listen(userIdProvider, [&](const std::optional<int>& next) { heard << next; }, true);
    scope.notifier(sessionProvider)->set(3);
    // Flushed before the next set, or the step from 0 to 3 and back would merge and 300 would
    // never be heard.
    scope.flush();
    scope.notifier(sessionProvider)->set(0);
    scope.flush();
    QCOMPARE(heard, (QList<std::optional<int>>{std::nullopt, 300, std::nullopt}));
}

void TestProviderScope::familyOverrides() {
    const auto labelProvider = Provider<QString>::family<int>("labelProvider", [](Ref&, const int& n) { return QString::number(n); });
    // The override of one member goes before that of its family: 1 gets "#1" from the family's
    // body, 2 gets its own "hai".
    ProviderScope scope({labelProvider.overrideWith([](Ref&, const int& n) { return QStringLiteral("#%1").arg(n); }),
                         labelProvider(2).overrideWithValue(QStringLiteral("hai"))});
    QCOMPARE(scope.read(labelProvider(1)), QStringLiteral("#1"));
    QCOMPARE(scope.read(labelProvider(2)), QStringLiteral("hai"));
}

void TestProviderScope::mustOverrideFailsWithTheProviderName_data() {
    // 0 reads a plain provider, which throws; 1 reads a future provider, which holds its failure
    // in the value.
    QTest::addColumn<int>("kind");
    QTest::newRow("provider") << 0;
    QTest::newRow("future provider") << 1;
}

void TestProviderScope::mustOverrideFailsWithTheProviderName() {
    QFETCH(int, kind);
    const auto deviceIdentityProvider = Provider<QString>("deviceIdentityProvider", mustOverride);
    const auto startupProvider = FutureProvider<QString>("startupProvider", mustOverride);
    ProviderScope scope;
    QString message;
    if (kind == 0) {
        try {
            scope.read(deviceIdentityProvider);
        } catch (const ProviderException& e) {
            message = e.message();
        }
        QCOMPARE(message, QStringLiteral("deviceIdentityProvider phải được ghi đè trong main"));
    } else {
        // Reading doesn't throw here: the error sits in the AsyncValue, with the provider's name
        // in its text.
        QCOMPARE(scope.read(startupProvider).errorText(), QStringLiteral("startupProvider phải được ghi đè trong main"));
    }
}

void TestProviderScope::dependencyCycleIsReported() {
    // The two bodies need each other's provider, and neither can be named before it is declared.
    // They call through these functions, which are filled in once both providers exist.
    struct Cycle {
        std::function<int(Ref&)> a, b;
    } cycle;
    const auto aProvider = Provider<int>("aProvider", [&](Ref& ref) { return cycle.a(ref); });
    const auto bProvider = Provider<int>("bProvider", [&](Ref& ref) { return cycle.b(ref); });
    cycle.a = [&](Ref& ref) { return ref.watch(bProvider); };
    cycle.b = [&](Ref& ref) { return ref.watch(aProvider); };
    ProviderScope scope;
    QString message;
    try {
        // a starts, watches b, and b asks for a again while a is still being built. That must end
        // in an exception and not in endless recursion.
        scope.read(aProvider);
    } catch (const ProviderException& e) {
        message = e.message();
    }
    // The message gives the path in the order of the calls and ends with the provider that closed
    // the circle.
    QCOMPARE(message, QStringLiteral("Phụ thuộc vòng giữa các provider: aProvider → bProvider → aProvider"));
}

void TestProviderScope::notifierKeepsItsObjectAcrossRebuilds() {
    const auto resetProvider = NotifierProvider<Counter>("resetProvider");
    const auto counterProvider = NotifierProvider<Counter>("counterProvider", [&](Ref& ref) {
        // The value isn't used; it shows that a notifier's factory can reach other providers
        // through its Ref.
        ref.read(resetProvider);
        return new Counter;
    });
    const auto watchedCounterProvider = NotifierProvider<Counter>("watchedCounterProvider", [] { return new Counter; });
    const auto viewProvider = Provider<int>("viewProvider", [&](Ref& ref) { return ref.watch(watchedCounterProvider); });
    ProviderScope scope;
    Counter* counter = scope.notifier(counterProvider);
    // Moves the state off 0, so that the reset by the refresh can be seen.
    counter->set(5);
    QCOMPARE(scope.refresh(counterProvider), 0);  // build() starts over
    // The refresh runs build() again on the same object and doesn't call the factory, so a pointer
    // to the notifier stays valid across rebuilds.
    QCOMPARE(scope.notifier(counterProvider), counter);
    // Once when the notifier was first asked for, and once for the refresh.
    QCOMPARE(counter->builds, 2);
    // Asking for the notifier here has it created before the spy watches it, so just the set below
    // is counted.
    QSignalSpy changed(scope.notifier(watchedCounterProvider), &NotifierBase::stateChanged);
    // Read once so that it watches the counter. After the set, the next read gives 4 without a
    // flush.
    scope.read(viewProvider);
    scope.notifier(watchedCounterProvider)->set(4);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(scope.read(viewProvider), 4);
}

void TestProviderScope::staleRefThrows() {
    std::optional<Ref> kept;
    const auto selfProvider = Provider<int>("selfProvider", [&](Ref& ref) {
        // Each build puts its own Ref in place of the kept one.
        kept.emplace(ref);
        return 1;
    });
    ProviderScope scope;
    scope.read(selfProvider);
    QVERIFY(kept->mounted());
    scope.refresh(selfProvider);
    // A copy of the second build's Ref. The refresh below starts a third build, which replaces
    // kept and ends the build that this copy belongs to.
    Ref stale = *kept;
    scope.refresh(selfProvider);
    QVERIFY(!stale.mounted());
    // A Ref of a finished build refuses to read, so code that kept one can't act in the name of a
    // later build.
    QVERIFY_THROWS_EXCEPTION(ProviderException, stale.read(selfProvider));
}

void TestProviderScope::scopeDestructionDisposesWatchersFirst() {
    QStringList log;
    const auto lowProvider = Provider<int>("lowProvider", [&](Ref& ref) {
        ref.onDispose([&] { log << "low"; });
        return 1;
    });
    const auto midProvider = Provider<int>("midProvider", [&](Ref& ref) {
        ref.onDispose([&] { log << "mid"; });
        return ref.watch(lowProvider);
    });
    const auto highProvider = Provider<int>("highProvider", [&](Ref& ref) {
        ref.onDispose([&] { log << "high"; });
        // Watches low directly and also through mid, so low has two watchers and must wait for
        // both.
        return ref.watch(midProvider) + ref.watch(lowProvider);
    });
    {
        ProviderScope scope;
        // low already exists when mid and high come to watch it, yet it must still be the last to
        // go.
        scope.read(lowProvider);
        scope.read(highProvider);
    }
    // Checked straight after the block: the callbacks ran within the scope's destructor, with no
    // turn of the event loop. high goes first, as nothing watches it, then mid, then low.
    QCOMPARE(log, (QStringList{"high", "mid", "low"}));
}

QTEST_GUILESS_MAIN(TestProviderScope)
#include "tst_provider_scope.moc"
