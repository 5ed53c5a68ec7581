// The download folder's path rules, the writable check, the saved choice and the move of downloaded files:
// the free-space stop, a destination that exists, a move across file systems and a source that stays.
#include "core/offline/download_queue.h"
#include "core/offline/folder_move.h"
#include "core/offline/offline_manager.h"
#include "core/offline/win_download_folder.h"
#include "download_engine_scope.h"
#include "download_stand_in.h"
#include "task_wait.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::offline;
using test::readFile;
using test::waitForTask;
using test::writeFile;

namespace {

// Runs the external chattr tool and takes exit code 0 as success. A missing tool gives a negative
// code, and a refused flag gives a non-zero one, so both come back as false and the caller can
// skip its test.
bool setImmutable(const QString& path, bool on) {
    return QProcess::execute(QStringLiteral("chattr"), {on ? QStringLiteral("+i") : QStringLiteral("-i"), path}) == 0;
}

}  // namespace

// Tests place records with downloaded(), run a move or a queue start, then compare the store and
// the folders. init clears the target folder and the database between tests but not the source
// folders, so downloaded() writes all its files anew each time.
class TestFolderMove : public QObject {
    Q_OBJECT

    QTemporaryDir home_;                                   // on the disk
    // A second file system: a plain rename from here into home_ cannot succeed, so a move between
    // the two has to copy and then delete.
    QTemporaryDir shm_{QStringLiteral("/dev/shm/tavirelo-move-XXXXXX")};  // on tmpfs
    // Declared before the store that is built on it, so that reverse destruction drops the store
    // first.
    std::unique_ptr<db::AppDatabase> db_;
    std::unique_ptr<OfflineStore> store_;

    // Gives the path only and creates nothing. A test that needs the folder to exist beforehand
    // makes it with mkpath.
    QString target() const { return home_.filePath(QStringLiteral("Phim tải")); }

    // A completed record in `folder` with all five files written (`size` bytes of video; a ".part" left over).
    OfflineItem downloaded(const QString& episodeId, const QString& folder, qint64 size = 4096) {
        OfflineItem item;
        item.episodeId = episodeId;
        item.sourceId = QStringLiteral("1080p");
        item.dirPath = folder;
        item.createdAt = QDateTime::currentDateTimeUtc();
        item.status = OfflineStatus::completed;
        // All names derive from the episode id, so several records can share one folder: "e1"
        // gives e1.mkv, e1.sub.ass, e1.thoai.ass and e1.thong-tin.ass.
        item.fileName = episodeId + QStringLiteral(".mkv");
        item.subtitleFileName = episodeId + QStringLiteral(".sub.ass");
        item.dialogSubtitleFileName = episodeId + QStringLiteral(".thoai.ass");
        item.infoSubtitleFileName = episodeId + QStringLiteral(".thong-tin.ass");
        QDir().mkpath(folder);
        writeFile(*item.filePath(), QByteArray(size, 'v'));
        // Each small file holds the episode id followed by its own file name, so a swapped or
        // mixed-up copy shows in the content. Dereferencing the optional paths relies on the file
        // names set above.
        for (const auto& path : {item.partPath(), item.subtitlePath(), item.dialogSubtitlePath(), item.infoSubtitlePath()})
            writeFile(*path, episodeId.toUtf8() + QFileInfo(*path).fileName().toUtf8());
        waitForTask(store_->put(item));
        return item;
    }

    // Reads the record back from the store instead of trusting the test's own copy, so it shows
    // what a move really saved. The record must exist, because the result is dereferenced
    // unchecked.
    QString folderOf(const QString& id) { return waitForTask(store_->get(id))->dirPath; }

private slots:
    // Runs before every test and every data row. The old database file goes before the new
    // database is made, so store_->all() returns just the records the current test put in.
    void init() {
        QDir(target()).removeRecursively();
        const QString file = home_.filePath(QStringLiteral("tavirelo.sqlite"));
        QFile::remove(file);
        db_ = std::make_unique<db::AppDatabase>([file] { return file; });
        store_ = std::make_unique<OfflineStore>(*db_);
    }

    void cleanup() {
        // The store goes before the database it was built on, and both are gone before the next
        // init removes the file.
        store_.reset();
        db_.reset();
    }

    void normalizeWinDir_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("normal");
        QTest::newRow("slashes") << "D:/Phim/Offline" << "D:\\Phim\\Offline";
        // Outer spaces are trimmed and both closing backslashes go, not just one.
        QTest::newRow("trailing") << " D:\\Phim\\\\ " << "D:\\Phim";
        // A drive root must keep its backslash: on Windows "D:" alone means the current folder of
        // that drive, not its root.
        QTest::newRow("drive root") << "D:\\" << "D:\\";
        QTest::newRow("bare drive") << "d:" << "d:\\";
        // As long as a drive root but without a colon; the expected result still keeps the closing
        // backslash.
        QTest::newRow("three characters") << "ab\\" << "ab\\";
        // The leading pair of separators marks a network path and has to survive, while the
        // closing one is dropped.
        QTest::newRow("network") << "//may-chu/phim/" << "\\\\may-chu\\phim";
    }
    void normalizeWinDir() {
        QFETCH(QString, path);
        QFETCH(QString, normal);
        // The offline:: qualifier is needed because the test slot has the same name and would hide
        // the function inside this class. The same holds for joinWinPath and sameWinDir.
        QCOMPARE(offline::normalizeWinDir(path), normal);
    }

    void joinWinPath_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("joined");
        QTest::newRow("folder") << "D:/Phim/" << "D:\\Phim\\tap.mkv";
        // Without the added separator the result would be "D:tap.mkv", which Windows resolves
        // against the drive's current folder.
        QTest::newRow("drive") << "D:" << "D:\\tap.mkv";
        QTest::newRow("root") << "C:\\" << "C:\\tap.mkv";
    }
    void joinWinPath() {
        QFETCH(QString, folder);
        QFETCH(QString, joined);
        QCOMPARE(offline::joinWinPath(folder, QStringLiteral("tap.mkv")), joined);
    }

    void sameWinDir_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("case and slashes") << "d:/phim/offline/" << "D:\\Phim\\Offline" << true;
        QTest::newRow("bare drive") << "E:" << "e:\\" << true;
        // One path is a prefix of the other, so a comparison that only looked at the beginning
        // would wrongly call them the same.
        QTest::newRow("another folder") << "D:\\Phim" << "D:\\Phim\\Offline" << false;
        QTest::newRow("another drive") << "D:\\Phim" << "E:\\Phim" << false;
    }
    void sameWinDir() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(offline::sameWinDir(a, b), same);
    }

    void aFolderIsWritableOnlyWhenAProbeFileCanBeWritten() {
        const QString fresh = home_.filePath(QStringLiteral("moi/con"));
        QCOMPARE(waitForTask(checkFolderWritable(fresh)), std::nullopt);
        // The check may leave no probe file behind. Hidden entries are listed too, so a probe
        // whose name starts with a dot would be noticed.
        QVERIFY(QDir(fresh).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        // The proc file system refuses new files even to root, so this row does not depend on who
        // runs the tests.
        QCOMPARE(waitForTask(checkFolderWritable(QStringLiteral("/proc"))), std::optional(kFolderNotWritable));
        // A plain file stands where a parent folder is needed, so "tep/con" can never be created
        // as a folder.
        writeFile(home_.filePath(QStringLiteral("tep")), "x");
        QCOMPARE(waitForTask(checkFolderWritable(home_.filePath(QStringLiteral("tep/con")))), std::optional(kFolderNotWritable));
    }

    void aChosenFolderIsSavedInItsNormalForm() {
        // The scope's database provider is replaced by this test's database, so the choice is
        // saved there and not in a user's real data.
        ProviderScope scope({db::appDatabaseProvider.overrideWithValue(db_.get())});
        QCOMPARE(waitForTask(scope.future(winDownloadFolderProvider)), std::nullopt);
        waitForTask(scope.notifier(winDownloadFolderProvider)->set(QStringLiteral("E:/Phim tải/")));
        QCOMPARE(scope.read(winDownloadFolderProvider).value(), std::optional(QStringLiteral("E:\\Phim tải")));
        // Read again through the settings store, so the normal form is proved to be saved and not
        // just held in the notifier's state.
        const DownloadSettings saved = waitForTask(scope.read(downloadSettingsStoreProvider)->read());
        QCOMPARE(saved.dir, std::optional(QStringLiteral("E:\\Phim tải")));
        QCOMPARE(saved.storageId, std::optional(kWinFolderStorageId));
    }

    void theChooserStartsAtTheNearestExistingFolder_data() {
        QTest::addColumn<QString>("initial");
        // An empty start stands for no folder at all, since the test turns a missing result into
        // an empty string before comparing.
        QTest::addColumn<QString>("start");
        const QString home = home_.path();
        QTest::newRow("none") << QString() << QString();
        QTest::newRow("blank") << "  " << QString();
        QTest::newRow("network") << "\\\\may-chu\\phim" << QString();
        QTest::newRow("existing") << home << home;
        // Two levels are missing, so the search climbs from "co" to "khong" to the home folder.
        QTest::newRow("missing under existing") << home + "/khong/co" << home;
        // The home folder exists six parents up, yet no start is expected: the climb is bounded
        // and gives up before reaching it.
        QTest::newRow("six missing levels") << home + "/1/2/3/4/5/6" << QString();
    }
    void theChooserStartsAtTheNearestExistingFolder() {
        QFETCH(QString, initial);
        QFETCH(QString, start);
        // Only a null string means that nothing was chosen. The blank row is not null, so its two
        // spaces do reach the function.
        const std::optional<QString> given = initial.isNull() ? std::nullopt : std::optional(initial);
        QCOMPARE(waitForTask(safeInitialFolder(given)).value_or(QString()), start);
    }

    void aFolderQuestionThatFailsStartsAtTheDefault() {
        // The existence check is passed in, so a failing drive can be imitated. Its exception must
        // end as an empty result and not escape from the task, even though the folder itself
        // exists.
        const FolderExists refusing = [](const QString&) -> bool { throw std::runtime_error("ổ mạng không trả lời"); };
        QCOMPARE(waitForTask(safeInitialFolder(home_.path(), refusing)), std::nullopt);
    }

    void tooLittleSpaceOnAnotherVolumeMovesNothing() {
        // The video takes 1 << 20 bytes (1 MiB) while the free space given to the move is 1 << 19
        // (512 KiB), so the move cannot fit.
        const OfflineItem item = downloaded(QStringLiteral("e1"), shm_.filePath(QStringLiteral("offline")), 1 << 20);
        const MoveReport report = waitForTask(
            moveOfflineItems(test::KnownFreeSpace(1 << 19), waitForTask(store_->all()), std::nullopt, *store_, target()));
        QCOMPARE(report.error, std::optional(kTargetTooSmall));
        // Both lists are empty because the stop concerns the whole move: it comes before any
        // record is tried, so none counts as failed.
        QVERIFY(report.moved.isEmpty() && report.failed.isEmpty());
        QVERIFY(QFile::exists(*item.filePath()));
        QCOMPARE(folderOf(item.id()), item.dirPath);
    }

    // The video moves first; the subtitle's name is taken, so the video comes back and nothing is replaced.
    void anExistingDestinationFailsTheRecordAndLeavesItsFiles() {
        const OfflineItem blocked = downloaded(QStringLiteral("e1"), home_.filePath(QStringLiteral("cu")));
        const OfflineItem free = downloaded(QStringLiteral("e2"), home_.filePath(QStringLiteral("cu")));
        QDir().mkpath(target());
        const QString taken = QDir(target()).filePath(QStringLiteral("e1.sub.ass"));
        writeFile(taken, "ban khac");

        const MoveReport report = waitForTask(
            moveOfflineItems(UnknownFreeSpace(), waitForTask(store_->all()), std::nullopt, *store_, target()));
        QCOMPARE(report.failed, QStringList{blocked.id()});
        // One blocked record does not end the run; the second, from the same folder, still moves.
        QCOMPARE(report.moved, QStringList{free.id()});
        // A record would be named here if its files could not be put back, so an empty list says
        // that the rollback succeeded.
        QVERIFY(report.notRestored.isEmpty());
        QCOMPARE(readFile(taken), QByteArray("ban khac"));
        for (const QString& path : recordFilePaths(blocked)) QVERIFY2(QFile::exists(path), qPrintable(path));
        QVERIFY(!QFile::exists(QDir(target()).filePath(QStringLiteral("e1.mkv"))));
        QCOMPARE(folderOf(blocked.id()), blocked.dirPath);
        QCOMPARE(folderOf(free.id()), target());
    }

    void aMoveAcrossFileSystemsCopiesEveryFileAndSkipsRunningOnes() {
        const QString from = shm_.filePath(QStringLiteral("offline"));
        const OfflineItem item = downloaded(QStringLiteral("e1"), from, 3 << 20);
        // This record is completed in the store and is skipped only because its id is passed as
        // the running one. The next is skipped for its status, so the two reasons are tested
        // apart.
        OfflineItem running = downloaded(QStringLiteral("e2"), from);
        OfflineItem downloading = downloaded(QStringLiteral("e3"), from);
        downloading.status = OfflineStatus::downloading;
        waitForTask(store_->put(downloading));
        QDir().mkpath(target());
        // The final name plus ".dang-chuyen" is the name of an unfinished copy. One left from an
        // earlier attempt must neither block the new copy nor remain after it.
        const QString leftOver = QDir(target()).filePath(QStringLiteral("e1.mkv.dang-chuyen"));
        writeFile(leftOver, "mot lan chuyen bi ngat");

        const MoveReport report = waitForTask(moveOfflineItems(UnknownFreeSpace(), waitForTask(store_->all()),
                                                               running.id(), *store_, target() + QStringLiteral("/")));
        QCOMPARE(report.moved, QStringList{item.id()});
        QCOMPARE(report.skipped, (QStringList{running.id(), downloading.id()}));
        // The move was given the target with a closing slash, but the record must hold the path
        // without it.
        QCOMPARE(folderOf(item.id()), target());
        for (const QString& path : recordFilePaths(item)) {
            const QString moved = QDir(target()).filePath(QFileInfo(path).fileName());
            QVERIFY2(!QFile::exists(path), qPrintable(path));
            QVERIFY2(QFile::exists(moved), qPrintable(moved));
        }
        QCOMPARE(readFile(QDir(target()).filePath(QStringLiteral("e1.mkv"))), QByteArray(3 << 20, 'v'));
        QCOMPARE(readFile(QDir(target()).filePath(QStringLiteral("e1.thoai.ass"))), QByteArray("e1e1.thoai.ass"));
        QVERIFY(!QFile::exists(leftOver));
        QVERIFY(QFile::exists(*running.filePath()) && QFile::exists(*downloading.filePath()));
    }

    // What a kill leaves of a move, settled at the next start: the record joins its video, every file goes
    // with it, and the stray copies of both folders are removed.
    void aMoveCutShortIsSettledAtStart_data() {
        QTest::addColumn<bool>("videoMoved");
        QTest::newRow("killed before the record named the new folder") << true;
        QTest::newRow("killed while copying the video") << false;
    }
    void aMoveCutShortIsSettledAtStart() {
        QFETCH(bool, videoMoved);
        OfflineItem item = downloaded(QStringLiteral("e1"), home_.filePath(QStringLiteral("cu")));
        // The saved record still names the old folder and also carries the note of where it was
        // going, which is the state a killed move leaves in the store.
        item.movingTo = target();
        waitForTask(store_->put(item));
        QDir().mkpath(target());
        const auto inTarget = [this](const QString& path) { return QDir(target()).filePath(QFileInfo(path).fileName()); };
        // The video and one subtitle went (or only a part of the video's copy did).
        if (videoMoved) {
            // Both folders lie under home_, so a rename is enough to imitate the files that had
            // already gone.
            QVERIFY(QFile::rename(*item.filePath(), inTarget(*item.filePath())));
            QVERIFY(QFile::rename(*item.subtitlePath(), inTarget(*item.subtitlePath())));
            writeFile(inTarget(*item.dialogSubtitlePath()) + QStringLiteral(".dang-chuyen"), "mot nua");
        } else {
            // Only 1024 of the video's 4096 bytes arrived, while the whole video is still in the
            // old folder.
            writeFile(inTarget(*item.filePath()) + QStringLiteral(".dang-chuyen"), QByteArray(1024, 'v'));
        }
        // Without a network, and with a completed record only, the start has nothing to download,
        // which lets the task factory below return null.
        test::SwitchedNetworkKind noNetwork;
        noNetwork.kind = NetworkKind::none;
        DownloadQueue queue(
            noNetwork, [](QString) -> QCoro::Task<> { co_return; }, *store_,
            [](const QString&) -> std::unique_ptr<DownloadTask> { return nullptr; }, false);
        waitForTask(queue.start());

        const OfflineItem settled = *waitForTask(store_->get(item.id()));
        // The video decides: the record takes the new folder if the video got there under its
        // final name, otherwise it keeps the old one.
        QCOMPARE(settled.dirPath, videoMoved ? target() : item.dirPath);
        QVERIFY(!settled.movingTo);
        for (const QString& path : recordFilePaths(settled)) QVERIFY2(QFile::exists(path), qPrintable(path));
        // The full 4096 bytes prove that the 1024-byte part was not taken for the video.
        QCOMPARE(readFile(*settled.filePath()), QByteArray(4096, 'v'));
        const QStringList strays = QDir(target()).entryList({QStringLiteral("*.dang-chuyen")}, QDir::Files) +
                                   QDir(item.dirPath).entryList({QStringLiteral("*.dang-chuyen")}, QDir::Files);
        QCOMPARE(strays, QStringList());
        const QString otherFolder = videoMoved ? item.dirPath : target();
        QCOMPARE(QDir(otherFolder).entryList(QDir::Files), QStringList());
        // Awaited while the network object and the store that the queue was given are still alive.
        waitForTask(queue.dispose());
    }

    // A move asks for the queue's hold; the hold waits for the start's settling, which would otherwise take
    // the move's own note for a cut-short move and put the record back in its old folder.
    void aHoldWaitsForTheStartToSettleCutMoves() {
        OfflineItem item = downloaded(QStringLiteral("e1"), home_.filePath(QStringLiteral("cu")));
        item.movingTo = target();
        waitForTask(store_->put(item));
        test::SwitchedNetworkKind noNetwork;
        noNetwork.kind = NetworkKind::none;
        DownloadQueue queue(
            noNetwork, [](QString) -> QCoro::Task<> { co_return; }, *store_,
            [](const QString&) -> std::unique_ptr<DownloadTask> { return nullptr; }, false);
        // Deliberately not awaited, so that the hold below is requested while the start may still
        // be settling.
        QCoro::Task<> starting = queue.start();
        waitForTask(queue.hold());
        QVERIFY(!waitForTask(store_->get(item.id()))->movingTo);
        // The hold is still in force here, so the start must be able to finish without a release.
        waitForTask(std::move(starting));
        waitForTask(queue.release());

        // And the other way round: a start that comes while a move holds the queue settles once it is released.
        item.movingTo = target();
        waitForTask(store_->put(item));
        waitForTask(queue.hold());
        QCoro::Task<> late = queue.start();
        QTest::qWait(50);  // the database thread's turn, had the start gone on
        QVERIFY(waitForTask(store_->get(item.id()))->movingTo);
        // The release must come before the wait on the late start, which would otherwise never
        // finish.
        waitForTask(queue.release());
        waitForTask(std::move(late));
        QVERIFY(!waitForTask(store_->get(item.id()))->movingTo);
        waitForTask(queue.dispose());
    }

    // Both copies are never kept: the new one goes, the record stays where its files are.
    void aSourceThatCannotBeDeletedKeepsTheRecordWhereItWas() {
        const OfflineItem item = downloaded(QStringLiteral("e1"), home_.filePath(QStringLiteral("cu")));
        // An immutable file can be neither deleted nor renamed, even by root, so the move fails
        // although source and target share a file system.
        if (!setImmutable(*item.filePath(), true)) QSKIP("this file system cannot pin a file");
        const MoveReport report = waitForTask(
            moveOfflineItems(UnknownFreeSpace(), waitForTask(store_->all()), std::nullopt, *store_, target()));
        // Cleared before the checks, because a failing check returns at once and the temporary
        // folder could then not be removed.
        setImmutable(*item.filePath(), false);
        QCOMPARE(report.failed, QStringList{item.id()});
        QVERIFY(QDir(target()).isEmpty(QDir::Files | QDir::Hidden));
        for (const QString& path : recordFilePaths(item)) QVERIFY2(QFile::exists(path), qPrintable(path));
        QCOMPARE(folderOf(item.id()), item.dirPath);
    }
};

QTEST_GUILESS_MAIN(TestFolderMove)
#include "tst_folder_move.moc"
