// Opening a downloaded episode for playback and deleting a download with every file of its record.
#include "core/offline/episode_writer.h"
#include "core/offline/offline_manager.h"
#include "download_stand_in.h"
#include "task_wait.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::offline;
using test::failureOf;
using test::waitForTask;

// Runs a real OfflineManager over a real OfflineStore and database file, with the files of a
// download faked by one-character files in a temporary folder. Each test stores a record, creates
// only the files it wants present, and then calls the manager, so a result follows from the
// record's status together with what is on disk. The store refers to the database and the manager
// to the store, which is why init builds them in that order and cleanup takes them down in
// reverse.
class TestOfflineManager : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<db::AppDatabase> db_;
    std::unique_ptr<OfflineStore> store_;
    std::unique_ptr<OfflineManager> manager_;

    // A record in the test folder naming all five files, none of which exists yet.
    OfflineItem record(OfflineStatus status) const {
        OfflineItem item;
        item.episodeId = QStringLiteral("e1");
        item.sourceId = QStringLiteral("1080p");
        item.dirPath = dir_.filePath(QStringLiteral("offline"));
        item.createdAt = QDateTime::currentDateTimeUtc();
        item.status = status;
        item.fileName = QStringLiteral("tap-1-0a1b2c3d.mkv");
        item.subtitleFileName = QStringLiteral("tap-1-0a1b2c3d.sub.ass");
        item.dialogSubtitleFileName = QStringLiteral("tap-1-0a1b2c3d.thoai.ass");
        item.infoSubtitleFileName = QStringLiteral("tap-1-0a1b2c3d.thong-tin.ass");
        return item;
    }

private slots:
    void init() {
        // The temporary folder is shared by all tests of the class, so it is emptied here,
        // database file included. The next line brings the folder itself back too, since mkpath
        // creates missing parents.
        QDir(dir_.path()).removeRecursively();
        QDir().mkpath(dir_.filePath(QStringLiteral("offline")));
        const QString file = dir_.filePath(QStringLiteral("tavirelo.sqlite"));
        db_ = std::make_unique<db::AppDatabase>([file] { return file; });
        store_ = std::make_unique<OfflineStore>(*db_);
        manager_ = std::make_unique<OfflineManager>(*store_, nullptr);
    }

    void cleanup() {
        // Dependents go first: the manager was built on the store and the store on the database,
        // and neither may outlive what it refers to.
        manager_.reset();
        store_.reset();
        db_.reset();
    }

    void anUnfinishedOrMissingRecordDoesNotOpen() {
        const OfflineItem paused = record(OfflineStatus::paused);
        waitForTask(store_->put(paused));
        // With the video in place, the paused status is the only thing left that can refuse the
        // opening. An id without a record gets the same message below.
        test::writeFile(*paused.filePath(), "x");
        QCOMPARE(failureOf<OfflineOpenException>(manager_->openForPlayback(paused.id())).message(),
                 QStringLiteral("Tập này chưa tải xong."));
        QCOMPARE(failureOf<OfflineOpenException>(manager_->openForPlayback(QStringLiteral("khong-co"))).message(),
                 QStringLiteral("Tập này chưa tải xong."));
    }

    void aCompletedRecordWithoutItsVideoFailsWithTheFileSystemError() {
        const OfflineItem item = record(OfflineStatus::completed);
        waitForTask(store_->put(item));
        // Only a subtitle exists, which must not be enough to open the episode. The error is
        // expected to leave its path empty, so the message alone tells the user what happened.
        test::writeFile(*item.subtitlePath(), "x");
        const MissingFileException error = failureOf<MissingFileException>(manager_->openForPlayback(item.id()));
        QCOMPARE(error.message(), QStringLiteral("Không thấy file đã tải (thẻ nhớ hoặc ổ USB đã rút?)."));
        QVERIFY(error.path().isEmpty());
    }

    void theSubtitlePairOpensOnlyWhole() {
        const OfflineItem item = record(OfflineStatus::completed);
        waitForTask(store_->put(item));
        test::writeFile(*item.filePath(), "x");
        // The dialogue script exists without its informational partner, and the plain subtitle is
        // absent too. The video must still open, with no subtitle offered at all rather than half
        // of the pair.
        test::writeFile(*item.dialogSubtitlePath(), "x");
        OfflinePlayback alone = waitForTask(manager_->openForPlayback(item.id()));
        QCOMPARE(alone.videoUrl(), QUrl::fromLocalFile(*item.filePath()));
        QVERIFY(!alone.subtitleUrl() && !alone.dialogSubtitleUrl() && !alone.infoSubtitleUrl());

        // The record is not stored again before the second opening, so the three subtitle
        // addresses can only appear if the manager looks at the disk on each call.
        test::writeFile(*item.subtitlePath(), "x");
        test::writeFile(*item.infoSubtitlePath(), "x");
        OfflinePlayback whole = waitForTask(manager_->openForPlayback(item.id()));
        QCOMPARE(whole.subtitleUrl(), QUrl::fromLocalFile(*item.subtitlePath()));
        QCOMPARE(whole.dialogSubtitleUrl(), QUrl::fromLocalFile(*item.dialogSubtitlePath()));
        QCOMPARE(whole.infoSubtitleUrl(), QUrl::fromLocalFile(*item.infoSubtitlePath()));
    }

    // The pair files go too: left behind they would fill the folder with files no record names.
    void deletingARecordRemovesEveryFileAndTheRecord() {
        const OfflineItem item = record(OfflineStatus::completed);
        waitForTask(store_->put(item));
        // The part file belongs to the list although a completed download normally has none.
        // Dereferencing the paths is fine here because record() fills in every file name they
        // derive from.
        const QStringList files = {*item.filePath(), *item.partPath(), *item.subtitlePath(), *item.dialogSubtitlePath(),
                                   *item.infoSubtitlePath()};
        for (const QString& path : files) test::writeFile(path, "x");
        // This neighbour shares the folder and the start of the name with the deleted files, so a
        // deletion by folder or by the "tap-" prefix would be caught.
        const QString other = dir_.filePath(QStringLiteral("offline/tap-2.mkv"));
        test::writeFile(other, "x");

        waitForTask(manager_->deleteItem(item.id()));
        for (const QString& path : files) QVERIFY2(!QFile::exists(path), qPrintable(path));
        QVERIFY(QFile::exists(other));
        QVERIFY(!waitForTask(store_->get(item.id())));
        waitForTask(manager_->deleteItem(item.id()));  // a second time: nothing left to do
    }
};

QTEST_GUILESS_MAIN(TestOfflineManager)
#include "tst_offline_manager.moc"
