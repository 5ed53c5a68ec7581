/*
 * Checks how connectivity types and a connection cost become one network kind with a metered flag,
 * and when a stream emits it. Fakes replace the connectivity plugin and the probe, while the
 * source that joins them is the real one. A connectivity change or a tick of the probe's period
 * starts a conversion, and its result is emitted only if it differs from the last. Virtual clocks
 * drive the ticks and slow readings, so a test first builds the source and a recorder, then
 * changes an input or advances a clock, and then compares the recorded values.
 */
#include "app/startup_overrides.h"
#include "core/netquality/network_info_providers.h"
#include "platform/network_cost.h"
#include "task_wait.h"
#include "test_identity.h"
#include "toolkit/async/virtual_clock.h"
#include "toolkit/scope/provider_scope.h"

#include <QtNetwork/QNetworkInformation>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::netquality;
using namespace std::chrono_literals;
using tavirelo::test::waitForTask;

namespace {

using Type = ConnectionType;

// The connectivity plugin as a test drives it.
class FakeConnectivity final : public Connectivity {
public:
    explicit FakeConnectivity(ConnectionTypes types = {Type::wifi}) : types(std::move(types)) {}

    // The body is a coroutine, so the exception is kept in the task and reaches the caller when it
    // awaits, not when it calls. The check is counted even if it fails.
    QCoro::Task<ConnectionTypes> checkConnectivity() override {
        ++checks;
        if (fails) throw std::runtime_error("plugin failed");
        co_return ConnectionTypes(types);  // a copy: QCoro moves from a returned member
    }
    // The member is set before the signal, so a slot that calls checkConnectivity() already gets
    // the new types.
    void change(ConnectionTypes next) {
        types = std::move(next);
        emit connectivityChanged(types);
    }

    ConnectionTypes types;
    bool fails = false;
    int checks = 0;
};

// A probe with a fixed answer; with a clock, each reading takes one second and readings are counted while
// they overlap.
class FakeProbe final : public PlatformNetProbe {
public:
    // noAnswer gives no state at all, while unknown gives a state whose metered value is absent.
    // Both leave the metered flag to the network kind, but by different paths.
    enum Answer { noAnswer, metered, unmetered, unknown, throws };
    explicit FakeProbe(Answer answer, std::optional<std::chrono::milliseconds> period = std::nullopt,
                       VirtualClock* slow = nullptr)
        : answer(answer), period_(period), slow_(slow) {}

    // A reading counts as running until its sleep ends, so maxRunning shows how many overlapped.
    // Without a clock it finishes in the same call and no overlap can arise. The throw comes after
    // the decrement and leaves the counter balanced.
    QCoro::Task<std::optional<PlatformNetState>> read() override {
        ++reads;
        maxRunning = std::max(maxRunning, ++running);
        if (slow_) co_await sleep(*slow_, 1s);
        --running;
        switch (answer) {
        case metered:
            co_return PlatformNetState{true, std::nullopt};
        case unmetered:
            co_return PlatformNetState{false, std::nullopt};
        case unknown:
            co_return PlatformNetState{};
        case throws:
            throw std::runtime_error("probe failed");
        case noAnswer:
            break;
        }
        co_return std::nullopt;
    }
    std::optional<std::chrono::milliseconds> period() const override { return period_; }

    Answer answer;
    int reads = 0;
    int running = 0;
    int maxRunning = 0;

private:
    std::optional<std::chrono::milliseconds> period_;
    // Not owned: the clock must outlive every reading that sleeps on it. It is separate from the
    // source's clock, so a test can finish a reading without causing a tick.
    VirtualClock* slow_;
};

// A Windows probe over a cost that the test sets; no value is "no answer".
struct CostProbe {
    std::optional<quint32> cost = platform::kCostUnrestricted;
    int reads = 0;

    // The reader looks at cost on each call, so a test can change it between ticks. It captures
    // this: the CostProbe must stay in place and outlive the probe, which is why tests declare it
    // before the Source.
    std::shared_ptr<WindowsNetProbe> probe(std::optional<std::chrono::milliseconds> period = kWindowsNetProbePeriod) {
        return std::make_shared<WindowsNetProbe>(period, [this]() -> QCoro::Task<std::optional<quint32>> {
            ++reads;
            co_return std::optional<quint32>(cost);
        });
    }
};

// The member order matters. The clock comes first, so it is destroyed after the source that holds
// its address. The connectivity pointer must be set before the source, whose initialiser takes
// ownership of that object; the pointer then serves the test only as a handle and is valid while
// the source lives.
struct Source {
    VirtualClock clock;
    FakeConnectivity* connectivity;
    ConnectivityNetworkInfoSource source;

    Source(ConnectionTypes types, std::shared_ptr<PlatformNetProbe> probe)
        : connectivity(new FakeConnectivity(std::move(types))),
          source(std::unique_ptr<Connectivity>(connectivity), std::move(probe), &clock) {}
};

// Every value a stream of changes emits.
struct Recorder {
    std::unique_ptr<NetworkInfoStream> stream;
    QList<NetworkInfo> values;

    // Only values emitted after construction are recorded, so a recorder is made before the first
    // change. The connection ends with the stream. The lambda holds this, so a Recorder must not
    // be moved.
    explicit Recorder(NetworkInfoSource& source) : stream(source.changes()) {
        QObject::connect(stream.get(), &NetworkInfoStream::changed,
                         [this](const NetworkInfo& info) { values.append(info); });
    }
};

}  // namespace

class TestNetworkInfo : public QObject {
    Q_OBJECT

private slots:
    // The kind follows a ranking, not the list order: Wi-Fi or Ethernet wins over mobile wherever
    // it stands, VPN and Bluetooth count as other, and none needs a list that is empty or holds
    // nothing else. For metered, a probe's answer wins; without one, only cellular is metered.
    void kindAndMeteredOfTheCurrentNetwork_data() {
        QTest::addColumn<ConnectionTypes>("types");
        QTest::addColumn<bool>("pluginFails");
        QTest::addColumn<int>("probe");  // -1: no probe, else a FakeProbe::Answer
        QTest::addColumn<NetKind>("kind");
        QTest::addColumn<bool>("metered");
        QTest::addColumn<int>("reads");
        const int none = -1;
        // The probe would say metered, so a false flag and 0 reads together prove that it was left
        // out.
        QTest::newRow("[none] never asks the probe") << ConnectionTypes{Type::none} << false << int(FakeProbe::metered)
                                                    << NetKind::none << false << 0;
        QTest::newRow("empty list") << ConnectionTypes{} << false << int(FakeProbe::metered) << NetKind::none << false << 0;
        QTest::newRow("[none, none]") << ConnectionTypes{Type::none, Type::none} << false << none << NetKind::none << false
                                      << 0;
        QTest::newRow("[mobile, Wi-Fi] is Wi-Fi") << ConnectionTypes{Type::mobile, Type::wifi} << false << none
                                                  << NetKind::wifi << false << 0;
        QTest::newRow("[none, Ethernet, mobile]") << ConnectionTypes{Type::none, Type::ethernet, Type::mobile} << false
                                                  << none << NetKind::ethernet << false << 0;
        QTest::newRow("[mobile] without a probe") << ConnectionTypes{Type::mobile} << false << none << NetKind::cellular
                                                  << true << 0;
        QTest::newRow("[VPN] without a probe") << ConnectionTypes{Type::vpn} << false << none << NetKind::other << false
                                               << 0;
        QTest::newRow("[VPN] the probe says metered") << ConnectionTypes{Type::vpn} << false << int(FakeProbe::metered)
                                                      << NetKind::other << true << 1;
        QTest::newRow("[Bluetooth, VPN, other]") << ConnectionTypes{Type::bluetooth, Type::vpn, Type::other} << false
                                                 << none << NetKind::other << false << 0;
        QTest::newRow("Wi-Fi marked metered") << ConnectionTypes{Type::wifi} << false << int(FakeProbe::metered)
                                              << NetKind::wifi << true << 1;
        // An explicit false from the probe beats the cellular default.
        QTest::newRow("mobile unmetered by the probe") << ConnectionTypes{Type::mobile} << false
                                                       << int(FakeProbe::unmetered) << NetKind::cellular << false << 1;
        QTest::newRow("mobile of unknown cost") << ConnectionTypes{Type::mobile} << false << int(FakeProbe::unknown)
                                                << NetKind::cellular << true << 1;
        QTest::newRow("mobile, probe without answer") << ConnectionTypes{Type::mobile} << false
                                                      << int(FakeProbe::noAnswer) << NetKind::cellular << true << 1;
        // A throwing probe counts as one without an answer; the error does not reach the caller of
        // current().
        QTest::newRow("Wi-Fi, failing probe") << ConnectionTypes{Type::wifi} << false << int(FakeProbe::throws)
                                              << NetKind::wifi << false << 1;
        // A failing plugin gives other, not none: not knowing the network is different from having
        // none. That is also why the probe is still asked in the next row.
        QTest::newRow("plugin fails, no probe") << ConnectionTypes{Type::wifi} << true << none << NetKind::other << false
                                                << 0;
        QTest::newRow("plugin fails, probe says metered") << ConnectionTypes{Type::wifi} << true
                                                          << int(FakeProbe::metered) << NetKind::other << true << 1;
    }

    void kindAndMeteredOfTheCurrentNetwork() {
        QFETCH(ConnectionTypes, types);
        QFETCH(bool, pluginFails);
        QFETCH(int, probe);
        QFETCH(NetKind, kind);
        QFETCH(bool, metered);
        QFETCH(int, reads);
        // The -1 has to be caught before the cast, as it is no Answer. The test keeps its own
        // pointer to the probe to count the readings afterwards.
        auto fake = probe < 0 ? nullptr : std::make_shared<FakeProbe>(FakeProbe::Answer(probe));
        Source source(types, fake);
        source.connectivity->fails = pluginFails;
        const NetworkInfo info = waitForTask(source.source.current());
        QCOMPARE(info, (NetworkInfo{kind, metered}));
        QCOMPARE(fake ? fake->reads : 0, reads);
    }

    // Any of fixed, variable, over the limit or roaming makes the cost metered, even next to the
    // unrestricted bit: 0x3 = 0x1 + 0x2 is metered. Unrestricted without them is unmetered, so
    // 0x20001 gives 0. With neither sort of bit, as in 0x80000 or 0, there is a state but no
    // metered value.
    void windowsCostFlags_data() {
        // 64 bits leave room for the two negative markers beside the full unsigned 32-bit range of
        // the flags.
        QTest::addColumn<qint64>("cost");      // -1: the reader has no answer, -2: the reader fails
        QTest::addColumn<bool>("hasState");
        QTest::addColumn<int>("metered");      // -1: absent
        QTest::newRow("unrestricted") << qint64(0x1) << true << 0;
        QTest::newRow("fixed") << qint64(0x2) << true << 1;
        QTest::newRow("variable") << qint64(0x4) << true << 1;
        QTest::newRow("over the data limit") << qint64(0x10000) << true << 1;
        QTest::newRow("roaming") << qint64(0x40000) << true << 1;
        QTest::newRow("unrestricted + fixed") << qint64(0x3) << true << 1;
        QTest::newRow("unrestricted + variable") << qint64(0x5) << true << 1;
        QTest::newRow("unrestricted + over the limit") << qint64(0x10001) << true << 1;
        QTest::newRow("unrestricted + roaming") << qint64(0x40001) << true << 1;
        QTest::newRow("unrestricted + congested") << qint64(0x20001) << true << 0;
        QTest::newRow("approaching the limit alone") << qint64(0x80000) << true << -1;
        QTest::newRow("unknown cost") << qint64(0) << true << -1;
        QTest::newRow("no answer") << qint64(-1) << false << -1;
        QTest::newRow("reader fails") << qint64(-2) << false << -1;
    }

    void windowsCostFlags() {
        QFETCH(qint64, cost);
        QFETCH(bool, hasState);
        QFETCH(int, metered);
        // A coroutine lambda reads its captures from the lambda object, not from its own frame, so
        // the probe has to live until the reading is done. Here it does, because waitForTask
        // finishes first.
        WindowsNetProbe probe(std::nullopt, [cost]() -> QCoro::Task<std::optional<quint32>> {
            if (cost == -2) throw std::runtime_error("COM failed");
            co_return cost < 0 ? std::nullopt : std::optional<quint32>(quint32(cost));
        });
        const std::optional<PlatformNetState> state = waitForTask(probe.read());
        QCOMPARE(state.has_value(), hasState);
        if (state) QCOMPARE(state->metered, metered < 0 ? std::nullopt : std::optional<bool>(metered == 1));
        // This probe reports cost only; the kind is left to the connectivity types.
        QVERIFY(!state || !state->kind);
        // An absent answer falls back to "metered only on cellular".
        QCOMPARE(combineNetworkInfo(NetKind::wifi, state).metered, metered == 1);
        // The -1 rows differ here: an absent value is false on Wi-Fi but true on cellular, hence
        // != 0 instead of == 1. An explicit 0 stays false on both.
        QCOMPARE(combineNetworkInfo(NetKind::cellular, state).metered, metered != 0);
    }

    void theDefaultReaderReadsOnAWorkerAndComesBack() {
        // The Linux twin answers from NetworkManager, or not at all without it; either way it comes back.
        const std::optional<quint32> cost = waitForTask(readNlmCostOnWorker());
        // The result depends on the machine, so the check accepts an absent answer and a few known
        // values; the point is that the task ends at all.
        QVERIFY(!cost || *cost == platform::kCostUnknown || *cost == platform::kCostUnrestricted ||
                *cost == platform::kCostVariable);
    }

    // The fakes never suspend here, so each value is recorded before advance() or change() returns
    // and can be compared at once.
    void aCostChangeShowsAtTheNextTickAndEqualValuesAreNotEmitted() {
        CostProbe cost;
        Source source({Type::wifi}, cost.probe());
        Recorder recorder(source.source);

        source.clock.advance(29s);
        QCOMPARE(cost.reads, 0);  // the first tick comes one period after listening
        source.clock.advance(1s);
        QCOMPARE(cost.reads, 1);
        QCOMPARE(recorder.values, (QList<NetworkInfo>{{NetKind::wifi, false}}));

        // The unrestricted bit stays set on purpose: the fixed bit has to win over it.
        cost.cost = platform::kCostFixed | platform::kCostUnrestricted;  // Windows now marks the Wi-Fi metered
        source.clock.advance(29s);
        QCOMPARE(recorder.values.size(), 1);
        source.clock.advance(1s);
        QCOMPARE(recorder.values.last(), (NetworkInfo{NetKind::wifi, true}));
        // The ticks at 90 and 120 s bring the readings to 4, but the value stays Wi-Fi and
        // metered, so the list keeps its 2 entries.
        source.clock.advance(60s);  // two ticks with the same answer
        QCOMPARE(cost.reads, 4);
        QCOMPARE(recorder.values.size(), 2);
        QCOMPARE(source.connectivity->checks, 4);  // each tick asks the plugin first

        source.connectivity->change({Type::none});
        QCOMPARE(recorder.values.last(), kNoNetwork);
        QCOMPARE(cost.reads, 4);  // no network: the probe is not asked
        // The cost is still fixed, so this reading says metered as well. The fourth value follows
        // Wi-Fi unmetered, Wi-Fi metered and no network.
        source.connectivity->change({Type::mobile});
        QCOMPARE(recorder.values.last(), (NetworkInfo{NetKind::cellular, true}));
        QCOMPARE(recorder.values.size(), 4);
    }

    void streamsWithoutAPeriodOnlyFollowTheConnectivity_data() {
        QTest::addColumn<bool>("withProbe");
        QTest::newRow("no probe") << false;
        QTest::newRow("probe without period") << true;
    }

    void streamsWithoutAPeriodOnlyFollowTheConnectivity() {
        QFETCH(bool, withProbe);
        CostProbe cost;
        Source source({Type::wifi}, withProbe ? cost.probe(std::nullopt) : nullptr);
        Recorder recorder(source.source);
        // Without a period there is no tick to schedule, with or without a probe.
        QCOMPARE(source.clock.activeTimers(), 0);
        source.connectivity->change({Type::ethernet});
        // Ethernet outranks the VPN, so the new list still converts to unmetered Ethernet.
        source.connectivity->change({Type::ethernet, Type::vpn});  // the same value: dropped
        QCOMPARE(recorder.values, (QList<NetworkInfo>{{NetKind::ethernet, false}}));
    }

    // Each change needs a reading of one second, and a stream starts the next one only when the
    // last is done. Two streams with two changes therefore give 4 readings, at most 2 at a time,
    // over two seconds. Without the queue all 4 would overlap, and a later change could overtake
    // an earlier one.
    void conversionsRunOneAtATimeInArrivalOrder() {
        VirtualClock slowClock;
        auto probe = std::make_shared<FakeProbe>(FakeProbe::metered, std::nullopt, &slowClock);
        Source source({Type::wifi}, probe);
        Recorder recorder(source.source);
        Recorder other(source.source);  // a second reader has a stream of its own
        source.connectivity->change({Type::mobile});
        source.connectivity->change({Type::ethernet});
        QCOMPARE(probe->running, 2);  // one conversion in each stream; the second event of each waits
        slowClock.advance(1s);
        slowClock.advance(1s);
        QCOMPARE(probe->reads, 4);
        QCOMPARE(probe->maxRunning, 2);
        const QList<NetworkInfo> expected{{NetKind::cellular, true}, {NetKind::ethernet, true}};
        QCOMPARE(recorder.values, expected);
        QCOMPARE(other.values, expected);
    }

    // At the reset the first conversion is asleep on slowClock and the second waits behind it. The
    // 5 s would be enough for both, so no signal and a read count of 1 show that neither went on.
    // The tick timer has to go with the stream too.
    void aStreamDestroyedDuringAConversionStopsQuietly() {
        VirtualClock slowClock;
        auto probe = std::make_shared<FakeProbe>(FakeProbe::metered, 30s, &slowClock);
        Source source({Type::wifi}, probe);
        auto recorder = std::make_unique<Recorder>(source.source);
        QCOMPARE(source.clock.activeTimers(), 1);
        source.connectivity->change({Type::mobile});
        source.connectivity->change({Type::wifi});
        int emitted = 0;
        // The recorder's own list disappears with it, so a counter outside has to catch a late
        // signal.
        QObject::connect(recorder->stream.get(), &NetworkInfoStream::changed, [&emitted] { ++emitted; });
        recorder.reset();
        QCOMPARE(source.clock.activeTimers(), 0);
        slowClock.advance(5s);
        QCOMPARE(emitted, 0);
        QCOMPARE(probe->reads, 1);  // the waiting conversion never ran
    }

    void theProviderGivesTheCurrentValueFirstThenTheChanges() {
        VirtualClock clock;
        // The source takes ownership of this object when the scope calls the factory below. The
        // factory may run only once: a second unique_ptr on the same pointer would delete it
        // twice.
        auto* connectivity = new FakeConnectivity({Type::mobile});
        CostProbe cost;
        // An unknown cost leaves the flag to the kind: metered for the first value on mobile,
        // unmetered after the change to Wi-Fi.
        cost.cost = platform::kCostUnknown;
        ProviderScope scope({timerFactoryProvider.overrideWithValue(&clock),
                             networkInfoSourceProvider.overrideWith([&](Ref& ref) -> std::unique_ptr<NetworkInfoSource> {
                                 return std::make_unique<ConnectivityNetworkInfoSource>(
                                     std::unique_ptr<Connectivity>(connectivity), cost.probe(),
                                     ref.watch(timerFactoryProvider));
                             })});
        QList<NetworkInfo> values;
        auto subscription = scope.listen(networkInfoProvider, [&](const AsyncValue<NetworkInfo>& next) {
            // States without a value are skipped, so the list holds network values alone.
            if (next.hasValue()) values.append(next.value());
        }, true);
        // The scope passes updates on when flushed, so each step flushes before it compares.
        scope.flush();
        QCOMPARE(values, (QList<NetworkInfo>{{NetKind::cellular, true}}));  // no change has happened yet
        QCOMPARE(clock.activeTimers(), 1);                                  // one stream for the whole run
        connectivity->change({Type::wifi});
        scope.flush();
        QCOMPARE(values.last(), (NetworkInfo{NetKind::wifi, false}));
    }

    // Reads the probe through the program's own overrides, so a change of its type or period there
    // shows here, which the tests with hand-made probes would miss.
    void theProgramReprobesTheConnectionCostEvery30s() {
        ProviderScope scope(startupOverrides(nullptr, test::testDeviceIdentity(), nullptr));
        const auto probe = scope.read(platformNetProbeProvider);
        QVERIFY(dynamic_cast<WindowsNetProbe*>(probe.get()));
        QCOMPARE(probe->period(), std::optional<std::chrono::milliseconds>(30s));
        // Without a probe, the scope's own source still answers: kind other when the system cannot tell.
        ProviderScope bare;
        const NetworkInfo info = waitForTask(bare.read(networkInfoSourceProvider)->current());
        // QNetworkInformation has no instance until a backend is loaded, and only then is the
        // answer fixed. With a backend it depends on the machine, and the test only asks that
        // current() comes back.
        if (!QNetworkInformation::instance()) QCOMPARE(info, (NetworkInfo{NetKind::other, false}));
    }

    void textForms() {
        QCOMPARE(toString(NetKind::cellular), "NetKind.cellular");
        QCOMPARE((NetworkInfo{NetKind::wifi, true}).toString(), "NetworkInfo(NetKind.wifi, metered: true)");
        QCOMPARE(kNoNetwork.toString(), "NetworkInfo(NetKind.none, metered: false)");
        QCOMPARE((PlatformNetState{false, NetKind::ethernet}).toString(),
                 "PlatformNetState(metered: false, kind: NetKind.ethernet)");
        // An absent optional prints as null, which keeps unknown apart from false.
        QCOMPARE(PlatformNetState{}.toString(), "PlatformNetState(metered: null, kind: null)");
    }
};

// Nothing here draws, so a QCoreApplication is enough. The moc output is included below because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestNetworkInfo)
#include "tst_network_info.moc"
