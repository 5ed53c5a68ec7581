// The downloads service over the engine's providers (queue idle: no network): queueing with the owner and the
// display data, the account rules, watch positions, downloading again, moving, and the snapshot and progress
// views on a virtual clock.
#include "core/offline/offline_manager.h"
#include "data/downloads/downloads_service.h"
#include "download_engine_scope.h"
#include "held_download_task.h"
#include "task_wait.h"

#include <QCoro/QCoroFuture>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::downloads;
using namespace tavirelo::offline;
using namespace std::chrono_literals;
using test::waitForTask;

namespace {

const QString kAlice = QStringLiteral("u-alice");
const QString kBob = QStringLiteral("u-bob");

// The four fields set here are the ones that come back as movieId, movieAlias, movieTitle and
// poster in a queued record's meta.
MovieDetail title() {
    MovieDetail detail;
    detail.card.id = QStringLiteral("m1");
    detail.card.alias = QStringLiteral("dau-pha-thuong-khung");
    detail.card.title = QStringLiteral("Đấu Phá Thương Khung");
    detail.card.poster = QStringLiteral("https://anh.example/poster.jpg");
    return detail;
}

// The episode gets an alias but no title, so the stored episodeTitle shows what stands in for a
// missing one. The source id 1080p becomes the end of the record id: e1 gives e1_1080p.
DownloadPick pick(const QString& episodeId, double sourceDuration = 0) {
    DownloadPick chosen;
    chosen.episode.id = episodeId;
    chosen.episode.alias = QStringLiteral("tap-1");
    chosen.episode.skipIntroSec = 85;
    chosen.source.id = QStringLiteral("1080p");
    chosen.source.sizeBytes = 512 * 1024 * 1024;
    chosen.source.durationSec = sourceDuration;
    chosen.variant = QStringLiteral("1080p · 60 fps");
    return chosen;
}

// The file name is set as well as the folder, so that filePath() has a value and a test can create
// the file on disk and later look whether it is gone.
OfflineItem owned(const QString& episodeId, const QString& owner, OfflineStatus status, const QString& folder) {
    OfflineItem item = test::engineRecord(episodeId, status, owner, folder);
    item.fileName = episodeId + QStringLiteral(".mkv");
    return item;
}

// A queue on a network that allows downloads, whose tasks run until it stops them, and a service over it.
struct RunningQueue {
    // The queue shares the engine's store and virtual clock but has its own network and its own
    // tasks. It is started before the constructor returns, so a test can enqueue straight away.
    explicit RunningQueue(test::DownloadEngineScope& engine)
        : queue(wifi, [](QString) -> QCoro::Task<> { co_return; }, engine.store(),
                [](const QString&) { return std::make_unique<test::HeldDownloadTask>(); }, false, engine.clock, engine.clock),
          service(engine.store(), *engine.scope.read(offlineManagerProvider), queue, nullptr, engine.clock) {
        waitForTask(queue.start());
    }
    // Waits for the queue to let go of its held task while the members are still alive; they are
    // destroyed only after this body ends.
    ~RunningQueue() { waitForTask(queue.dispose()); }

    // Members are built in the order of declaration: the queue takes the network and the service
    // takes the queue, so this order must stay.
    test::SwitchedNetworkKind wifi;
    DownloadQueue queue;
    DownloadsService service;
};

}  // namespace

// Most tests work on the scope's own service, whose queue has no network, so a status changes only
// through the call under test. The two tests about moving during a download build a RunningQueue
// over the same store instead. Records go in through put() or the service and are read back
// through get(), so what is checked is what was stored, not what a call returned.
class TestDownloadsService : public QObject {
    Q_OBJECT

    std::unique_ptr<test::DownloadEngineScope> engine_;

    DownloadsService& service() { return *engine_->scope.read(downloadsServiceProvider); }
    OfflineStore& store() { return engine_->store(); }
    // Empty when the id is unknown; several tests dereference the result straight away because
    // they have put the record themselves.
    std::optional<OfflineItem> get(const QString& id) { return waitForTask(store().get(id)); }
    void put(const OfflineItem& item) { waitForTask(store().put(item)); }

private slots:
    void init() {
        engine_ = std::make_unique<test::DownloadEngineScope>();
        engine_->network.kind = NetworkKind::none;  // the queue never starts a download here
        // Opening a file for writing does not create its folder, and several tests make files
        // here.
        QDir().mkpath(engine_->folder());
    }
    void cleanup() { engine_.reset(); }

    void queueingWithoutAnAccountFailsBeforeTheStore() {
        // The last argument is the owner, empty here. The call must fail with its own error type,
        // and the empty store afterwards shows that the pick was not written first.
        const auto error = test::failureOf<DownloadsStateError>(service().enqueue(engine_->folder(), title(), {pick("e1")}, QString()));
        QCOMPARE(error.message(), QStringLiteral("Chưa biết tài khoản"));
        QVERIFY(waitForTask(store().all()).isEmpty());
    }

    void queueingReplacesAnotherAccountsRecordAndKeepsOwnOnes() {
        OfflineItem bobs = owned(QStringLiteral("e1"), kBob, OfflineStatus::completed, engine_->folder());
        put(bobs);
        // The temporary file object creates an empty file and closes it at the end of the
        // statement; existence is all the test needs.
        QFile(*bobs.filePath()).open(QIODevice::WriteOnly);
        const OfflineItem mine = owned(QStringLiteral("e2"), kAlice, OfflineStatus::completed, engine_->folder());
        put(mine);

        const int queued = waitForTask(service().enqueue(engine_->folder(), title(), {pick("e1", 1420.5), pick("e2")}, kAlice));
        // The count covers both picks, though e2 was already complete and stays as it was: it is
        // not the number of records rewritten.
        QCOMPARE(queued, 2);
        // Bob's file goes along with his record, since the new record has the same id and a new
        // owner.
        QVERIFY(!QFile::exists(*bobs.filePath()));
        const OfflineItem replaced = *get(QStringLiteral("e1_1080p"));
        QCOMPARE(replaced.status, OfflineStatus::queued);
        // The whole object is compared, so an extra or missing key fails too. The episode title
        // falls back to the alias tap-1, the thumbnail is stored as an empty string rather than
        // left out, and the duration is the 1420.5 given by the source.
        QCOMPARE(replaced.meta, (QJsonObject{{"userId", kAlice}, {"movieId", "m1"}, {"movieAlias", "dau-pha-thuong-khung"},
                                             {"movieTitle", "Đấu Phá Thương Khung"}, {"poster", "https://anh.example/poster.jpg"},
                                             {"episodeTitle", "tap-1"}, {"thumb", ""}, {"durationSec", 1420.5},
                                             {"variant", "1080p · 60 fps"}, {"skipIntroSec", 85}}));
        QCOMPARE(replaced.sizeBytes, 512 * 1024 * 1024);
        // Alice's own finished record is not queued again, so her download is not thrown away.
        QCOMPARE(get(mine.id())->status, OfflineStatus::completed);
    }

    // Kept on purpose: the rule stays off for the whole queue until the settings apply it again.
    void allowingCellularLiftsTheQueuesWifiRule() {
        DownloadQueue* queue = engine_->scope.read(downloadQueueProvider);
        waitForTask(queue->setWifiOnly(true));
        // With no picks nothing is queued and the result is 0, yet the final argument, which
        // allows cellular, still takes effect on the queue.
        QCOMPARE(waitForTask(service().enqueue(engine_->folder(), title(), {}, kAlice, true)), 0);
        QVERIFY(!queue->isWifiOnly());
    }

    void aWatchPositionKeepsTheLastKnownDuration() {
        put(owned(QStringLiteral("e1"), kAlice, OfflineStatus::completed, engine_->folder()));
        // The duration comes before the position: 1400 is the length and 300 the place reached.
        waitForTask(service().saveWatchPosition(QStringLiteral("e1_1080p"), 1400, 300));
        // A duration of 0 means that the length is not known this time. The position moves on to
        // 640.5 while the stored 1400 must survive.
        waitForTask(service().saveWatchPosition(QStringLiteral("e1_1080p"), 0, 640.5));
        const QJsonObject meta = get(QStringLiteral("e1_1080p"))->meta;
        QCOMPARE(meta.value("positionSec").toDouble(), 640.5);
        QCOMPARE(meta.value("watchedDurationSec").toDouble(), 1400.0);
        // An unknown id is passed over without an error, and no record is made for it.
        waitForTask(service().saveWatchPosition(QStringLiteral("khong-co"), 10, 10));
        QVERIFY(!get(QStringLiteral("khong-co")));
    }

    void downloadingAgainDropsThePositionOnly() {
        OfflineItem done = owned(QStringLiteral("e1"), kAlice, OfflineStatus::completed, engine_->folder());
        // Both values belong to the watch position and should go; the title and the owner should
        // stay.
        done.meta.insert(QStringLiteral("positionSec"), 300);
        done.meta.insert(QStringLiteral("watchedDurationSec"), 1400);
        done.meta.insert(QStringLiteral("movieTitle"), QStringLiteral("Đấu Phá"));
        done.downloadedBytes = done.sizeBytes = 1000;
        put(done);
        QFile(*done.filePath()).open(QIODevice::WriteOnly);
        // The new folder differs from the one in the record, so the call has to change the
        // destination as well as reset the download.
        waitForTask(service().redownload(done, QStringLiteral("/phim-moi")));
        const OfflineItem again = *get(done.id());
        QCOMPARE(again.meta, (QJsonObject{{"userId", kAlice}, {"movieTitle", "Đấu Phá"}}));
        QCOMPARE(again.status, OfflineStatus::queued);
        QCOMPARE(again.dirPath, QStringLiteral("/phim-moi"));
        // The bytes received start from zero while the known size of 1000 is kept.
        QCOMPARE(again.downloadedBytes, 0);
        QCOMPARE(again.sizeBytes, 1000);
        // The local copy still holds the old path, so this looks at the old file, not at one in
        // the new folder.
        QVERIFY(!QFile::exists(*done.filePath()));
    }

    void accountChangesPauseOnlyOtherAccountsAndSignOutPausesAll() {
        // One record for each case: queued and downloading of one account, a completed one, one of
        // the other account, and one with no owner.
        for (const OfflineItem& item : {owned("a1", kAlice, OfflineStatus::queued, engine_->folder()),
                                        owned("a2", kAlice, OfflineStatus::downloading, engine_->folder()),
                                        owned("a3", kAlice, OfflineStatus::completed, engine_->folder()),
                                        owned("b1", kBob, OfflineStatus::queued, engine_->folder()),
                                        owned("n1", QString(), OfflineStatus::queued, engine_->folder())})
            put(item);
        // An empty account pauses nothing, not even records that have an owner.
        QCOMPARE(waitForTask(service().pauseOtherAccounts(QString())), 0);
        // Two: a1, which was queued, and a2, which was downloading. The completed a3 is left
        // alone, and so is n1, because a record without an owner does not count as another
        // account's.
        QCOMPARE(waitForTask(service().pauseOtherAccounts(kBob)), 2);
        QCOMPARE(get("a1_1080p")->status, OfflineStatus::paused);
        QCOMPARE(get("a2_1080p")->status, OfflineStatus::paused);
        QCOMPARE(get("a3_1080p")->status, OfflineStatus::completed);
        QCOMPARE(get("b1_1080p")->status, OfflineStatus::queued);
        QCOMPARE(get("n1_1080p")->status, OfflineStatus::queued);

        // Sign-out looks at no owner, so b1 and n1, both spared above, are paused now.
        waitForTask(service().pauseAllForSignOut());
        QCOMPARE(get("b1_1080p")->status, OfflineStatus::paused);
        QCOMPARE(get("n1_1080p")->status, OfflineStatus::paused);
        QCOMPARE(get("a3_1080p")->status, OfflineStatus::completed);
    }

    void movingRecordsAlreadyThereMovesNothingButMakesTheFolder() {
        // The test does not create this folder, so its existence afterwards is the work of the
        // move.
        const QString target = engine_->home.filePath(QStringLiteral("moi"));
        // The record already names the target as its folder, which leaves nothing to move.
        const OfflineItem there = owned(QStringLiteral("e1"), kAlice, OfflineStatus::completed, target);
        put(there);
        QList<int> steps;
        const MoveSummary summary = waitForTask(service().moveItems({there}, target, [&steps](int done, int total) {
            steps << done << total;
        }));
        QCOMPARE(summary.moved, 0);
        QVERIFY(QFileInfo(target).isDir());
        // The callback's two numbers are flattened into one list, so this is a single report of 0
        // out of 0.
        QCOMPARE(steps, (QList<int>{0, 0}));
    }

    void aMoveThatFailsHalfwayResumesTheDownloadItPaused() {
        RunningQueue held(*engine_);
        DownloadQueue& queue = held.queue;
        DownloadsService& moving = held.service;
        const OfflineItem running = owned(QStringLiteral("e1"), kAlice, OfflineStatus::queued, engine_->folder());
        waitForTask(queue.enqueue(running));
        // The download must really be running before the move begins, or there would be nothing to
        // pause and resume. The id is wrapped in an optional because QCOMPARE wants the same type
        // on both sides.
        QTRY_COMPARE(queue.runningId(), std::optional<QString>(running.id()));

        // The failure comes from the progress callback, which the move calls after it has paused
        // the download.
        const auto failing = [](int, int) { throw Exception(QStringLiteral("không báo được tiến độ")); };
        const QString target = engine_->home.filePath(QStringLiteral("moi"));
        // The callback's own exception reaches the caller of moveItems, message and all.
        QCOMPARE(test::failureOf<Exception>(moving.moveItems({running}, target, failing)).message(),
                 QStringLiteral("không báo được tiến độ"));
        // The same record runs again: the error must not leave the queue held.
        QTRY_COMPARE(queue.runningId(), std::optional<QString>(running.id()));
    }

    // Nothing runs while records move, the queued ones included; the queue goes on after.
    void nothingRunsWhileRecordsMove() {
        RunningQueue running(*engine_);
        DownloadQueue& queue = running.queue;
        DownloadsService& moving = running.service;
        const OfflineItem first = owned(QStringLiteral("e1"), kAlice, OfflineStatus::queued, engine_->folder());
        const OfflineItem second = owned(QStringLiteral("e2"), kAlice, OfflineStatus::queued, engine_->folder());
        waitForTask(queue.enqueue(first));
        waitForTask(queue.enqueue(second));
        // The first record runs and the second waits, so the move has to stop one and hold back
        // the other.
        QTRY_COMPARE(queue.runningId(), std::optional<QString>(first.id()));

        QList<std::optional<QString>> runningWhileMoving;
        const QString target = engine_->home.filePath(QStringLiteral("moi"));
        waitForTask(moving.moveItems({first, second}, target, [&](int done, int total) {
            if (done > 0) QTest::qWait(50);  // room for the queue to start the next one, were it free to
            // Readings are taken only while records are left to move: at 0 of 2 and at 1 of 2,
            // which gives the two empty entries expected below. A report of 2 of 2 is not
            // recorded.
            if (done < total) runningWhileMoving.append(queue.runningId());
        }));
        QCOMPARE(runningWhileMoving, (QList<std::optional<QString>>{std::nullopt, std::nullopt}));
        // Either record may be the one that runs after the move; it matters only that the queue is
        // free again.
        QTRY_VERIFY(queue.runningId().has_value());
    }

    void theSnapshotComesOnWatchAndAfterABurstSettles() {
        put(owned(QStringLiteral("e1"), kAlice, OfflineStatus::queued, engine_->folder()));
        QList<OfflineSnapshot> seen;
        // A reload can carry the previous value along while it is loading; counting those states
        // would make one snapshot look like several.
        auto watch = engine_->scope.listen(offlineSnapshotProvider, [&seen](const AsyncValue<OfflineSnapshot>& next) {
            if (next.hasValue() && !next.isLoading()) seen.append(next.value());
        });
        // The first snapshot is a read on the database thread: under the sanitizers on a busy machine it
        // took over the default five seconds.
        QTRY_COMPARE_WITH_TIMEOUT(seen.size(), 1, 15000);
        QCOMPARE(seen.first().items.size(), 1);

        for (const char* id : {"e2", "e3", "e4"}) {
            // The changes are 100 ms apart, and each one starts the wait anew. Measured from the
            // first change alone, 250 ms would already have passed by the end of this loop, and a
            // snapshot would have appeared.
            put(owned(QString::fromLatin1(id), kAlice, OfflineStatus::queued, engine_->folder()));
            QCoreApplication::processEvents();
            engine_->clock.advance(100ms);
        }
        engine_->clock.advance(140ms);  // 240 ms after the third change
        QCoreApplication::processEvents();
        QCOMPARE(seen.size(), 1);
        // Now 250 ms have passed since the third change, counting 100 + 140 + 10, and the snapshot
        // is due. It reads the store, so its arrival is polled for in real time.
        engine_->clock.advance(10ms);
        QTRY_COMPARE(seen.size(), 2);
        // The record from the start and the three of the burst, together in one snapshot.
        QCOMPARE(seen.last().items.size(), 4);
        // The snapshot carries the virtual time, so views can work from the same clock as the
        // engine.
        QCOMPARE(seen.last().now, engine_->clock.nowUtc());
    }

    void progressReachesViewsAtMostFourTimesASecond() {
        ProgressById latest;
        int published = 0;
        auto watch = engine_->scope.listen(downloadProgressProvider, [&](const ProgressById& next) {
            latest = next;
            ++published;
        });
        DownloadProgressHub* hub = engine_->scope.read(downloadProgressHubProvider);
        // Twenty reports 50 ms apart make one virtual second, which leaves room for four
        // publications at one every 250 ms.
        for (int tick = 1; tick <= 20; ++tick) {
            emit hub->progress(DownloadProgress{QStringLiteral("e1"), tick * 1000, 20000, 1000});
            // The second download reports only once, in the middle. Its entry must still be there
            // at the end, so a publication holds the latest value of each download and not just
            // those that reported since the last one.
            if (tick == 7) emit hub->progress(DownloadProgress{QStringLiteral("e2"), 5, 10, 1});
            engine_->clock.advance(50ms);
            QCoreApplication::processEvents();
        }
        QVERIFY2(published <= 4, qPrintable(QString::number(published)));
        // The lower bound keeps the test from passing when hardly anything is published.
        QVERIFY(published >= 3);
        // The last report goes out at 950 ms and must not be lost to the limit: the final
        // publication has 20 * 1000 bytes.
        QCOMPARE(latest.value(QStringLiteral("e1")).downloadedBytes, 20000);
        QCOMPARE(latest.value(QStringLiteral("e2")).downloadedBytes, 5);
    }
};

// The tests need an event loop for tasks and timers but no windows, so a core application is
// enough.
QTEST_GUILESS_MAIN(TestDownloadsService)
#include "tst_downloads_service.moc"
