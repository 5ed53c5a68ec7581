// The Windows downloads page's actions over the download engine: pausing everything also pauses the
// running download, resuming everything leaves failed ones, moving every download resumes exactly the ones
// that were active (also when the mover refuses), opening a download gives its file addresses or the failure
// the page describes, a position of 0 is not saved, and the live list follows every change of the store.
#include "core/offline/download_engine.h"
#include "download_engine_scope.h"
#include "features/downloads/windows/win_downloads_actions.h"
#include "held_queue.h"
#include "task_wait.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::downloads::win;
using namespace tavirelo::offline;
using namespace std::chrono_literals;
using test::waitForTask;

namespace {

// Owner that put() gives a record unless the test names another one, as some do with "u-khac".
const QString kUser = QStringLiteral("u-an");

}  // namespace

// Drives the page's actions against an engine that is built anew for a test and torn down after
// it. A test calls start(), fills the store with put(), may set one download going with run(),
// calls an action and then reads the outcome back from the store and the queue. Tasks are waited
// for with waitForTask; what the queue does in its own time is polled with the QTRY macros.
class TestWinDownloadsActions : public QObject {
    Q_OBJECT

    std::unique_ptr<test::DownloadEngineScope> engine_;

    // Has to come first in a test, because actions(), queue(), put() and statusOf() all
    // dereference engine_. The folder is made here since QFile creates a file but not its missing
    // parent folder.
    void start() {
        engine_ = std::make_unique<test::DownloadEngineScope>(std::vector<ProviderOverride>{test::heldQueue()});
        QDir().mkpath(engine_->folder());
    }
    WinDownloadsActions& actions() { return *engine_->scope.read(winDownloadsActionsProvider); }
    DownloadQueue& queue() { return *engine_->scope.read(downloadQueueProvider); }
    // Stores a record of 1 MiB and returns the copy that was stored. The copy keeps the status it
    // was made with, so later changes have to be read with statusOf(). No file is written: a
    // completed "e4" only gets the name "e4.mkv", and a test that needs the file creates it.
    OfflineItem put(const QString& episodeId, OfflineStatus status, const QString& owner = kUser) {
        OfflineItem item = test::engineRecord(episodeId, status, owner, engine_->folder());
        item.sizeBytes = 1 << 20;
        if (status == OfflineStatus::completed) item.fileName = episodeId + QStringLiteral(".mkv");
        waitForTask(engine_->store().put(item));
        return item;
    }
    // Builds the store key from the episode, so "e1" is looked up as "e1_1080p". The result is
    // dereferenced unchecked, so the record must exist.
    OfflineStatus statusOf(const QString& episodeId) {
        return waitForTask(engine_->store().get(episodeId + QStringLiteral("_1080p")))->status;
    }
    // Starts the queue, which runs the one queued record, and waits until it is the running download.
    void run(const OfflineItem& item) {
        // The end of start() is not taken as proof that the download runs. Both the queue's
        // running id and the stored status are polled, because the tests go on to rely on both.
        waitForTask(queue().start());
        QTRY_COMPARE(queue().runningId(), std::optional(item.id()));
        QTRY_COMPARE(statusOf(item.episodeId), OfflineStatus::downloading);
    }

private slots:
    // Qt Test calls this after each test function and data row, also after a failed one. The queue
    // is stopped while the scope it lives in still exists; only then is the engine destroyed. The
    // check covers a test that ended before start().
    void cleanup() {
        if (engine_) test::stopQueue(engine_->scope);
        engine_.reset();
    }

    void pausingAllAlsoPausesTheRunningDownload() {
        start();
        // The record belongs to another account and pauseAll() gets an empty list below, so the
        // action cannot learn of this download from its argument.
        const OfflineItem theirs = put(QStringLiteral("e1"), OfflineStatus::queued, QStringLiteral("u-khac"));
        run(theirs);
        waitForTask(actions().pauseAll({}));
        QTRY_COMPARE(queue().runningId(), std::nullopt);
        QCOMPARE(statusOf(QStringLiteral("e1")), OfflineStatus::paused);
    }

    void pausingAndResumingAll() {
        start();
        const OfflineItem running = put(QStringLiteral("e1"), OfflineStatus::queued);
        run(running);
        // Added after run(), so that e1 was the one queued record when the queue started and is
        // certain to be the running one.
        put(QStringLiteral("e2"), OfflineStatus::queued);
        put(QStringLiteral("e3"), OfflineStatus::failed);
        QList<OfflineItem> listed = waitForTask(engine_->store().all());
        waitForTask(actions().pauseAll(listed));
        for (const QString& id : {QStringLiteral("e1"), QStringLiteral("e2")})
            QCOMPARE(statusOf(id), OfflineStatus::paused);
        QCOMPARE(statusOf(QStringLiteral("e3")), OfflineStatus::failed);

        // Read again because the first list holds copies from before the pause; resumeAll() has to
        // be given the paused statuses.
        listed = waitForTask(engine_->store().all());
        waitForTask(actions().resumeAll(listed));
        QCOMPARE(statusOf(QStringLiteral("e3")), OfflineStatus::failed);
        // e1 takes the running place again and e2 goes back to waiting behind it, as before the
        // pause.
        QTRY_COMPARE(queue().runningId(), std::optional(running.id()));
        QCOMPARE(statusOf(QStringLiteral("e2")), OfflineStatus::queued);
    }

    // Both rows end in the same checks of the queue: a refused move must leave the downloads as a
    // successful one does.
    void movingAllResumesExactlyTheActiveDownloads_data() {
        QTest::addColumn<bool>("refused");
        QTest::newRow("moved") << false;
        QTest::newRow("the folder cannot be made") << true;
    }
    void movingAllResumesExactlyTheActiveDownloads() {
        QFETCH(bool, refused);
        start();
        const OfflineItem running = put(QStringLiteral("e1"), OfflineStatus::queued);
        run(running);
        put(QStringLiteral("e2"), OfflineStatus::queued);
        put(QStringLiteral("e3"), OfflineStatus::paused);
        const OfflineItem done = put(QStringLiteral("e4"), OfflineStatus::completed);
        // The completed record needs a real file on disk, so that the move has something to carry
        // over and the new place can be checked for it.
        QFile video(*done.filePath());
        QVERIFY(video.open(QIODevice::WriteOnly));
        video.write("kxv");
        video.close();
        // A plain file where the folder should be: the mover cannot make it.
        QString target = engine_->home.filePath(QStringLiteral("moi"));
        if (refused) {
            // Opening for writing creates the file "tep", and the target becomes "tep/moi", a
            // folder below a plain file.
            QFile blocker(engine_->home.filePath(QStringLiteral("tep")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            target = blocker.fileName() + QStringLiteral("/moi");
        }

        const MoveReport report = waitForTask(actions().moveAll(target, waitForTask(engine_->store().all())));
        if (refused) {
            QCOMPARE(report.error, std::optional(kFolderNotCreated));
            // After a refusal the record must still point at the old folder, where its file still
            // lies.
            QCOMPARE(waitForTask(engine_->store().get(done.id()))->dirPath, engine_->folder());
        } else {
            QCOMPARE(report.error, std::nullopt);
            // All four records count as moved, including the three that have no finished file.
            QCOMPARE(report.moved.size(), 4);
            QVERIFY(QFile::exists(target + QStringLiteral("/e4.mkv")));
        }
        // Checked for both rows: the running e1 runs again, e2 waits again, and e3, paused before
        // the move, must not be woken by it.
        QTRY_COMPARE(queue().runningId(), std::optional(running.id()));
        QCOMPARE(statusOf(QStringLiteral("e2")), OfflineStatus::queued);
        QCOMPARE(statusOf(QStringLiteral("e3")), OfflineStatus::paused);
    }

    void openingGivesTheFilesOrTheFailure() {
        start();
        const OfflineItem done = put(QStringLiteral("e1"), OfflineStatus::completed);
        // The temporary QFile creates an empty file and closes it at the end of the statement.
        // Opening the download needs the file to be there, not to hold a playable video.
        QFile(*done.filePath()).open(QIODevice::WriteOnly);
        const WinOfflineSession session = waitForTask(actions().open(done));
        QCOMPARE(session.video, QUrl::fromLocalFile(*done.filePath()));
        QCOMPARE(session.subtitle, std::nullopt);
        QCOMPARE(session.dialogue, std::nullopt);
        waitForTask(session.close());

        // Turns the exception of a refused open into the text the page shows. If the open
        // succeeds, the empty OpenErrorInfo comes back and the title checks that follow fail.
        const auto failureOf = [&](const OfflineItem& item) {
            try {
                waitForTask(actions().open(item));
            } catch (...) {
                return describeOpenError(std::current_exception());
            }
            return OpenErrorInfo{};
        };
        // The record stays completed while its file is gone, which is the case where deleting the
        // record is offered. The paused e2 below is refused for being unfinished, and there
        // deletion is not offered.
        QFile::remove(*done.filePath());
        const OpenErrorInfo missing = failureOf(done);
        QVERIFY(missing.offerDelete);
        QCOMPARE(missing.title, QStringLiteral("Không thấy file đã tải"));
        const OpenErrorInfo unfinished = failureOf(put(QStringLiteral("e2"), OfflineStatus::paused));
        QCOMPARE(unfinished.title, QStringLiteral("Không mở được tập này"));
        QCOMPARE(unfinished.message, QStringLiteral("Tập này chưa tải xong."));
        QVERIFY(!unfinished.offerDelete);
    }

    void aPositionOfZeroIsNotSaved() {
        start();
        const OfflineItem done = put(QStringLiteral("e1"), OfflineStatus::completed);
        waitForTask(actions().savePosition(done.id(), 0, 1400));
        // The key must be absent, not stored as 0. The second call, with 630.5 of 1400 seconds,
        // then writes both the position and the duration.
        QVERIFY(!waitForTask(engine_->store().get(done.id()))->meta.contains(QStringLiteral("positionSec")));
        waitForTask(actions().savePosition(done.id(), 630.5, 1400));
        const OfflineItem saved = *waitForTask(engine_->store().get(done.id()));
        QCOMPARE(saved.meta.value(QStringLiteral("positionSec")).toDouble(), 630.5);
        QCOMPARE(saved.meta.value(QStringLiteral("watchedDurationSec")).toDouble(), 1400.0);
    }

    void theLiveListFollowsEveryChange() {
        start();
        put(QStringLiteral("e1"), OfflineStatus::completed);
        // Collects the length of each list delivered. Comparing the whole history, such as 1, 2,
        // 1, also shows up a missing or an extra update, which the latest length alone would hide.
        QList<int> sizes;
        const ProviderSubscription listening = engine_->scope.listen(
            winOfflineItemsProvider,
            [&](const AsyncValue<QList<OfflineItem>>& items) {
                // States without a value, such as loading, carry no list to measure and are passed
                // over.
                if (items.hasValue()) sizes.append(int(items.value().size()));
            },
            true);
        QTRY_COMPARE(sizes, QList<int>{1});
        // A record of another account counts in this list too, so the length grows to 2.
        put(QStringLiteral("e2"), OfflineStatus::queued, QStringLiteral("u-khac"));
        QTRY_COMPARE(sizes, (QList<int>{1, 2}));
        waitForTask(engine_->store().remove(QStringLiteral("e1_1080p")));
        QTRY_COMPARE(sizes, (QList<int>{1, 2, 1}));
        // The earlier removal went straight to the store and this one goes through the page's
        // action; the list has to follow both.
        waitForTask(actions().remove(QStringLiteral("e2_1080p")));
        QTRY_COMPARE(sizes, (QList<int>{1, 2, 1, 0}));
    }
};

// Runs without a GUI application, as no window is opened here.
QTEST_GUILESS_MAIN(TestWinDownloadsActions)
#include "tst_win_downloads_actions.moc"
