/*
 * Checks how bytes used on metered networks are counted and added up in a monthly record in the
 * database. A playback meter and a download meter turn cumulative reports into differences, hold
 * them as pending and pass them in batches to one shared MonthlyDataUsage. A later test drives the
 * same meters through their providers, with fake sources for network, engine and downloads. Time
 * comes from a virtual clock, so the month and the 30-second limit do not depend on when the test
 * runs. An estimator that derives bytes from rates is checked separately.
 */
#include "core/netquality/data_meter_providers.h"
#include "core/netquality/network_byte_estimator.h"
#include "refused_writes.h"
#include "task_wait.h"
#include "toolkit/async/virtual_clock.h"
#include "toolkit/scope/provider_scope.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::netquality;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using tavirelo::test::waitForTask;

namespace {

// The second value says whether the network is metered. Bytes are counted by that flag and not by
// the kind, which is why there are two kinds of Wi-Fi here.
const NetworkInfo kCellular{NetKind::cellular, true};
const NetworkInfo kMeteredWifi{NetKind::wifi, true};
const NetworkInfo kWifi{NetKind::wifi, false};

// The middle of March in every time zone, so the local month is "2025-03".
QDateTime midMarch() { return QDateTime(QDate(2025, 3, 15), QTime(12, 0), Qt::UTC); }

// A network source the test drives: current() answers `now`; every changes() stream is kept to emit on.
class FakeSource final : public NetworkInfoSource {
public:
    QCoro::Task<NetworkInfo> current() override {
        ++currentCalls;
        co_return NetworkInfo(now);
    }
    // The caller owns the stream, and the list keeps a QPointer that becomes null when the stream
    // is destroyed. Entries are not removed, so the size of the list counts every stream opened so
    // far.
    std::unique_ptr<NetworkInfoStream> changes() override {
        auto stream = std::make_unique<NetworkInfoStream>();
        streams.append(stream.get());
        return stream;
    }
    void change(const NetworkInfo& info) {
        for (const QPointer<NetworkInfoStream>& stream : streams)
            if (stream) emit stream->changed(info);
    }

    NetworkInfo now = kCellular;
    QList<QPointer<NetworkInfoStream>> streams;
    int currentCalls = 0;
};

// The playback commands finish at once and do nothing; the meters need just the statistics event.
class FakeEngine final : public player::PlayerEngine {
public:
    QCoro::Task<> open(player::PlaybackRequest) override { co_return; }
    QCoro::Task<> replaceUrl(QString, double) override { co_return; }
    QCoro::Task<> pause() override { co_return; }
    QCoro::Task<> stop(std::optional<QString>) override { co_return; }
    QCoro::Task<> dispose() override { co_return; }

    // Without a value the event stands for an engine that cannot tell its byte count.
    void reportBytes(std::optional<qint64> bytes) {
        player::PlayerStats stats;
        stats.networkBytes = bytes;
        emit event(stats);
    }
};

// A real database file on the test's virtual clock.
struct Stand {
    Stand() : clock(midMarch()) {
        // The path is copied into the lambda, so opening the file later does not depend on the
        // Stand.
        database = std::make_unique<db::AppDatabase>([file = file()] { return file; }, clock);
        usage = std::make_shared<MonthlyDataUsage>(*database, clock);
    }
    // As the run's scope does: meters still holding the record find it closed.
    ~Stand() { usage->close(); }
    QString file() const { return dir.filePath(u"tavirelo.sqlite"_s); }
    // Reads the raw text, so a test can tell a record of an old month from a missing one; total()
    // gives 0 for both.
    std::optional<QString> stored() { return waitForTask(database->getValue(MonthlyDataUsage::kStorageKey)); }
    qint64 total() { return waitForTask(usage->read()); }

    // The order of the members matters: they are destroyed in reverse, so the record goes before
    // the database it refers to, and the folder goes last, once the file in it is no longer used.
    QTemporaryDir dir;
    VirtualClock clock;
    std::unique_ptr<db::AppDatabase> database;
    std::shared_ptr<MonthlyDataUsage> usage;
};

}  // namespace

class TestDataMeters : public QObject {
    Q_OBJECT

private slots:
    void theRecordReadsOnlyTheCurrentMonth_data() {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<qint64>("bytes");
        QTest::newRow("none") << std::optional<QString>() << qint64(0);
        QTest::newRow("this month") << std::optional(uR"({"month":"2025-03","bytes":7000000})"_s) << qint64(7000000);
        // This is 2^53 + 1, which a double cannot hold. Reading the number as a double would give
        // one less.
        QTest::newRow("beyond 2^53") << std::optional(uR"({"month":"2025-03","bytes":9007199254740993})"_s)
                                     << qint64(9007199254740993);
        // A fraction is cut off and not rounded: 12.9 gives 12.
        QTest::newRow("a fraction") << std::optional(uR"({"month":"2025-03","bytes":12.9})"_s) << qint64(12);
        QTest::newRow("last month") << std::optional(uR"({"month":"2025-02","bytes":7000000})"_s) << qint64(0);
        // A bare number has no month to compare, so it counts as nothing, like the damaged records
        // below.
        QTest::newRow("not json") << std::optional(u"7000000"_s) << qint64(0);
        QTest::newRow("bytes missing") << std::optional(uR"({"month":"2025-03"})"_s) << qint64(0);
        QTest::newRow("bytes a text") << std::optional(uR"({"month":"2025-03","bytes":"7"})"_s) << qint64(0);
    }
    void theRecordReadsOnlyTheCurrentMonth() {
        QFETCH(std::optional<QString>, stored);
        QFETCH(qint64, bytes);
        Stand stand;
        // The row without a value writes nothing, so the key is really absent and not just empty.
        if (stored) waitForTask(stand.database->setValue(MonthlyDataUsage::kStorageKey, *stored));
        QCOMPARE(stand.total(), bytes);
    }

    void addingInANewMonthRewritesTheRecord() {
        Stand stand;
        waitForTask(stand.database->setValue(MonthlyDataUsage::kStorageKey, uR"({"month":"2025-02","bytes":900})"_s));
        // The 900 bytes belong to February and are dropped: the new total is 0 + 5, stored under
        // March.
        QCOMPARE(waitForTask(stand.usage->add(5)), qint64(5));
        QCOMPARE(stand.stored(), std::optional(uR"({"month":"2025-03","bytes":5})"_s));
        QCOMPARE(waitForTask(stand.usage->add(6'000'000'000)), qint64(6'000'000'005));  // 64-bit counts
    }

    void addingNothingWritesNothing() {
        Stand stand;
        waitForTask(stand.database->setValue(MonthlyDataUsage::kStorageKey, uR"({"month":"2025-02","bytes":900})"_s));
        // Zero and negative amounts return the total of the current month, here 0, and leave even
        // the outdated record untouched.
        QCOMPARE(waitForTask(stand.usage->add(0)), qint64(0));
        QCOMPARE(waitForTask(stand.usage->add(-1)), qint64(0));
        QCOMPARE(stand.stored(), std::optional(uR"({"month":"2025-02","bytes":900})"_s));
        // Unlike adding nothing, a reset removes the key.
        waitForTask(stand.usage->reset());
        QCOMPARE(stand.stored(), std::nullopt);
    }

    // Each meter orders its own batches; two meters (and a reset) meeting at the database must not read
    // the same old total and overwrite each other's addition.
    void metersFlushingAtTheSameMomentLoseNothing() {
        Stand stand;
        auto playback = std::make_shared<PlaybackDataMeter>(stand.usage, stand.clock);
        auto downloads = std::make_shared<DownloadDataMeter>(stand.usage, stand.clock);
        playback->setNetwork(kCellular);
        downloads->setNetwork(kCellular);
        // The amounts stay below the meters' own limits of 10 MB and 50 MB, so nothing is written
        // until the flushes below.
        playback->onNetworkBytes(3'000'000);
        // The first report of a download just sets its starting point; starting at 0 makes the
        // whole 4 MB of the next report count.
        downloads->onProgress({u"a"_s, 0});
        downloads->onProgress({u"a"_s, 4'000'000});
        auto other = std::make_shared<PlaybackDataMeter>(stand.usage, stand.clock);
        other->setNetwork(kMeteredWifi);
        other->onNetworkBytes(5'000'000);
        // All three start before the database has answered any of them.
        QCoro::Task<> first = playback->flush();
        QCoro::Task<> second = downloads->flush();
        QCoro::Task<> third = other->flush();
        waitForTask(std::move(first));
        waitForTask(std::move(second));
        waitForTask(std::move(third));
        // 3 + 4 + 5 million. If two additions had started from the same old total, one of them
        // would be missing here.
        QCOMPARE(stand.total(), qint64(12'000'000));
    }

    void playbackCountsTheEnginesCumulativeBytes_data() {
        QTest::addColumn<QList<qint64>>("reports");
        QTest::addColumn<qint64>("counted");
        // Growth from 0 to 4,000,000 counts 4,000,000. The lower report means that the engine
        // began again, so its 3,000,000 count whole: 7,000,000 together.
        QTest::newRow("a drop restarts from zero") << QList<qint64>{0, 4'000'000, 3'000'000} << qint64(7'000'000);
        QTest::newRow("the first report counts whole") << QList<qint64>{2'000'000} << qint64(2'000'000);
        QTest::newRow("growth only") << QList<qint64>{1'000, 1'500, 1'500, 4'000} << qint64(4'000);
        // The negative report also leaves the last known total at 1,000, so the next one adds 200
        // and not 1,200.
        QTest::newRow("negative ignored") << QList<qint64>{1'000, -5, 1'200} << qint64(1'200);
    }
    void playbackCountsTheEnginesCumulativeBytes() {
        QFETCH(QList<qint64>, reports);
        QFETCH(qint64, counted);
        Stand stand;
        auto meter = std::make_shared<PlaybackDataMeter>(stand.usage, stand.clock);
        // Must come before the reports, as bytes that arrive while the network is unknown are not
        // counted.
        meter->setNetwork(kCellular);
        for (qint64 total : reports) meter->onNetworkBytes(total);
        QCOMPARE(meter->sessionBytes(), counted);
        // The rows stay below the 10 MB limit, so it is the close that writes the pending bytes.
        waitForTask(meter->close());
        QCOMPARE(stand.total(), counted);
    }

    void playbackLabelsFollowTheNetwork() {
        Stand stand;
        auto meter = std::make_shared<PlaybackDataMeter>(stand.usage, stand.clock);
        QSignalSpy changes(meter.get(), &PlaybackDataMeter::labelChanged);
        meter->onNetworkBytes(1'000'000);
        QCOMPARE(meter->label(), std::nullopt);  // network unknown
        meter->setNetwork(kWifi);
        // Nothing is counted, yet the starting point moves to 2,000,000. That is why the report of
        // 9,000,000 below adds 7 MB and not 9.
        meter->onNetworkBytes(2'000'000);
        QCOMPARE(meter->label(), std::nullopt);  // unmetered: nothing counted, no label
        meter->setNetwork(kMeteredWifi);
        QCOMPARE(meter->label(), std::optional(u"Wi-Fi tính phí · đã dùng 0 B"_s));
        meter->onNetworkBytes(9'000'000);
        QCOMPARE(meter->label(), std::optional(u"Wi-Fi tính phí · đã dùng 7 MB"_s));
        // A change of network renews the label but keeps the bytes of the session.
        meter->setNetwork(kCellular);
        QCOMPARE(meter->label(), std::optional(u"Dữ liệu di động · đã dùng 7 MB"_s));
        meter->setNetwork({NetKind::ethernet, true});
        QCOMPARE(meter->label(), std::optional(u"Mạng tính phí · đã dùng 7 MB"_s));
        meter->onNetworkBytes(9'000'000);  // the same label: no change announced
        // The four changes are the first label at 0 B, the growth to 7 MB, the move to mobile data
        // and the move to ethernet.
        QCOMPARE(changes.count(), 4);
        meter->setNetwork({NetKind::ethernet, false});
        QCOMPARE(meter->label(), std::nullopt);
        waitForTask(meter->close());
        // Losing the label on an unmetered network does not discard what was counted before.
        QCOMPARE(stand.total(), qint64(7'000'000));
    }

    void batchesGoAtTheThresholdOrAfter30s() {
        Stand stand;
        auto meter = std::make_shared<PlaybackDataMeter>(stand.usage, stand.clock);
        meter->setNetwork(kCellular);
        meter->onNetworkBytes(9'999'999);
        QCOMPARE(meter->pending(), qint64(9'999'999));  // below 10 MB and within 30 s: held
        meter->onNetworkBytes(10'000'000);
        QCOMPARE(meter->pending(), qint64(0));  // 10 MB reached
        // Pending drops to 0 as soon as the batch leaves, while the write may still be under way,
        // so the total is awaited.
        QTRY_COMPARE(stand.total(), qint64(10'000'000));
        meter->onNetworkBytes(10'000'100);
        // 29 seconds are not enough, so the 100 bytes from before and the 100 that follow stay
        // together as 200.
        stand.clock.advance(29s);
        meter->onNetworkBytes(10'000'200);
        QCOMPARE(meter->pending(), qint64(200));
        stand.clock.advance(1s);
        meter->onNetworkBytes(10'000'300);  // 30 s since the last batch
        QCOMPARE(meter->pending(), qint64(0));
        QTRY_COMPARE(stand.total(), qint64(10'000'300));

        auto downloads = std::make_shared<DownloadDataMeter>(stand.usage, stand.clock);
        downloads->setNetwork(kCellular);
        downloads->onProgress({u"a"_s, 0});
        // Downloads have a higher limit than playback: one byte below 50 MB is still held.
        downloads->onProgress({u"a"_s, 49'999'999});
        QCOMPARE(downloads->pending(), qint64(49'999'999));
        downloads->onProgress({u"a"_s, 50'000'000});
        QCOMPARE(downloads->pending(), qint64(0));
        // Awaited so that the batch that left at the limit is written before the total is read:
        // 10,000,300 + 50,000,000.
        waitForTask(downloads->flush());
        QCOMPARE(stand.total(), qint64(60'000'300));
    }

    void aFailedAdditionIsAddedByTheNextBatch() {
        Stand stand;
        waitForTask(stand.usage->add(1));  // creates the table
        // Takes the byte away again, so the table exists but the total starts at 0.
        waitForTask(stand.usage->reset());
        test::refuseWritesOf(stand.file(), MonthlyDataUsage::kStorageKey);
        auto meter = std::make_shared<PlaybackDataMeter>(stand.usage, stand.clock);
        meter->setNetwork(kCellular);
        // 12 MB is above the limit, so this report already starts a batch, which the database
        // refuses.
        meter->onNetworkBytes(12'000'000);
        waitForTask(meter->flush());
        // A failed write does not throw out of flush; its bytes return to pending and are neither
        // lost nor stored.
        QCOMPARE(meter->pending(), qint64(12'000'000));
        QCOMPARE(stand.total(), qint64(0));
        test::allowWritesAgain(stand.file());
        meter->onNetworkBytes(12'000'500);  // the next trigger takes both
        waitForTask(meter->flush());
        // The 500 new bytes and the 12,000,000 kept ones go out together. Adding the failed batch
        // twice would show in the total.
        QCOMPARE(meter->pending(), qint64(0));
        QCOMPARE(stand.total(), qint64(12'000'500));
    }

    void downloadsCountFromTheirSecondReport() {
        Stand stand;
        auto meter = std::make_shared<DownloadDataMeter>(stand.usage, stand.clock);
        meter->onProgress({u"a"_s, 1'000});  // network unknown: only the baseline moves
        meter->setNetwork(kCellular);
        meter->onProgress({u"b"_s, 80'000});  // a resumed download: its earlier bytes are not ours
        // Each download has its own starting point, so reports of a and b may mix: 3,000 - 1,000 =
        // 2,000 for a, then 90,000 - 80,000 = 10,000 for b.
        meter->onProgress({u"a"_s, 3'000});
        meter->onProgress({u"b"_s, 90'000});
        // A lower report counts whole, here 500, as for playback. The negative one after it is
        // ignored.
        meter->onProgress({u"b"_s, 500});  // restarted from zero
        meter->onProgress({u"b"_s, -1});
        QCOMPARE(meter->pending(), qint64(2'000 + 10'000 + 500));
        meter->setNetwork(kWifi);
        // On an unmetered network the growth of 6,000 is not counted.
        meter->onProgress({u"a"_s, 9'000});
        QCOMPARE(meter->pending(), qint64(12'500));
        waitForTask(meter->close());
        // After close neither a metered network nor further progress may change the stored total.
        meter->setNetwork(kCellular);
        meter->onProgress({u"a"_s, 20'000});  // closed
        QCOMPARE(stand.total(), qint64(12'500));
    }

    void theProvidersFollowTheEngineTheHubAndTheNetwork() {
        Stand stand;
        FakeSource source;
        // The fakes and the Stand are declared before the scope, so they outlive the meters that
        // the scope creates from them.
        FakeEngine engine;
        auto scope = std::make_unique<ProviderScope>(std::vector<ProviderOverride>{
            clockProvider.overrideWithValue(&stand.clock), timerFactoryProvider.overrideWithValue(&stand.clock),
            db::appDatabaseProvider.overrideWithValue(stand.database.get()),
            networkInfoSourceProvider.overrideWithValue(&source)});
        std::shared_ptr<PlaybackDataMeter> playback;
        // The subscription keeps the playback meter in use; the callback stores it, which also
        // lets the test look at it after the scope has let it go.
        auto chip = scope->listen(playbackDataMeterProvider(&engine),
                                  [&](const std::shared_ptr<PlaybackDataMeter>& meter) { playback = meter; }, true);
        // The network comes from a coroutine, so it has to be awaited; bytes reported earlier
        // would not be counted.
        QTRY_VERIFY(playback && playback->network() == kCellular);
        // A report without a byte count must neither count nor disturb the starting point for the
        // next one.
        engine.reportBytes(std::nullopt);
        engine.reportBytes(3'000'000);
        QCOMPARE(playback->sessionBytes(), qint64(3'000'000));

        auto* hub = scope->read(offline::downloadProgressHubProvider);
        // Held by a shared pointer so that the meter can still be asked whether it is closed once
        // the scope is gone.
        const std::shared_ptr<DownloadDataMeter> downloads = scope->read(offlineDataMeterProvider);
        QCOMPARE(source.streams.size(), 1);  // the network provider's; the meter waits for a download
        // The first progress makes the download meter open its own stream, the second in the list,
        // and sets the starting point of a to 100.
        emit hub->progress({u"a"_s, 100});
        QCOMPARE(source.streams.size(), 2);
        QTRY_COMPARE(downloads->network(), std::optional(kCellular));
        source.change(kWifi);  // a change wins over a late current()
        // On plain Wi-Fi the starting point moves from 100 to 400 without counting, so the report
        // of 1,000 on metered Wi-Fi adds 600.
        emit hub->progress({u"a"_s, 400});
        QCOMPARE(downloads->pending(), qint64(0));
        source.change(kMeteredWifi);
        emit hub->progress({u"a"_s, 1'000});
        QCOMPARE(downloads->pending(), qint64(600));

        // The orderly shut-down adds what both still hold.
        waitForTask(scope->read(dataMeterRegistryProvider)->flushAll());
        // 3,000,000 from playback and 600 from the download. Both meters stay open after this
        // flush and go on counting below.
        QCOMPARE(stand.total(), qint64(3'000'600));
        engine.reportBytes(3'000'700);
        emit hub->progress({u"a"_s, 1'100});

        // Assigning an empty subscription drops the last listener, and the scope's flush below
        // then disposes of the unused meter.
        chip = ProviderSubscription();  // the chip and the watch screen have gone: the meter adds its bytes
        scope->flush();
        // The 700 bytes of playback have been added to 3,000,600. The download's last 100 are not
        // in it, as that meter is still open and holds them.
        QTRY_COMPARE(stand.total(), qint64(3'001'300));
        QVERIFY(playback->isClosed());
        scope.reset();  // the run ends: the download meter closes too
        QVERIFY(downloads->isClosed());
    }

    void theEstimatorAddsRateTimesTimeWithCappedGaps() {
        NetworkByteEstimator estimator;
        const QDateTime start = midMarch();
        // The first sample has no interval before it, so it adds nothing and just marks the start.
        estimator.addRate(1'000, start);
        // The gap of 30 seconds counts as 10, so a long pause adds 1,000 x 10 = 10,000 and not
        // 30,000.
        estimator.addRate(1'000, start.addSecs(30));  // capped at 10 s
        QCOMPARE(estimator.total(), qint64(10'000));
        // Without this step the next interval would begin at second 30 and be capped at 10
        // seconds. Now it lasts 2 seconds: 500.4 x 2 = 1,000.8, and the total of 11,000.8 is
        // rounded to 11,001.
        estimator.addRate(std::nullopt, start.addSecs(60));  // moves the start of the next interval
        estimator.addRate(500.4, start.addSecs(62));
        QCOMPARE(estimator.total(), qint64(11'001));
        // Rates that are not finite or are negative add nothing, so a bad reading cannot spoil or
        // lower the total.
        estimator.addRate(std::numeric_limits<double>::quiet_NaN(), start.addSecs(64));
        estimator.addRate(std::numeric_limits<double>::infinity(), start.addSecs(66));
        estimator.addRate(-3, start.addSecs(68));
        estimator.addRate(100, start.addSecs(68));  // no time passed
        QCOMPARE(estimator.total(), qint64(11'001));
        // The reset clears the time of the last sample as well as the total; otherwise the next
        // rate would count the 2 seconds since second 68.
        estimator.reset();
        estimator.addRate(1'000, start.addSecs(70));  // no previous sample after a reset
        QCOMPARE(estimator.total(), qint64(0));
    }
};

QTEST_MAIN(TestDataMeters)
#include "tst_data_meters.moc"
