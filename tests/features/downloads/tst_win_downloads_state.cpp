// The Windows downloads page's state over the download engine, with a fake view and player host: the empty
// page, other accounts' episodes, the bulk button, the free space read again only when records come, go or
// finish, one episode opened at a time and played with its request, the open errors, cancel and delete with
// their notices, the removal of other accounts' episodes, and the change of folder with the move.
#include "core/offline/download_engine.h"
#include "core/offline/offline_manager.h"
#include "core/offline/win_download_folder.h"
#include "download_engine_scope.h"
#include "fake_downloads_view.h"
#include "features/downloads/windows/win_downloads_state.h"
#include "held_queue.h"
#include "test_win_actions.h"
#include "task_wait.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPromise>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::downloads;
using namespace tavirelo::downloads::win;
using namespace tavirelo::offline;
using namespace std::chrono_literals;
using test::waitForTask;

namespace {

// The account signed in unless a test passes another to start(). put() gives records to it by
// default, so a record owned by any other id counts as another account's.
const QString kUser = QStringLiteral("u-an");

}  // namespace

using test::ChosenFolder;
using test::CountedDiskSpace;
using test::TestActions;

// A test calls start() to build the engine scope and attach the state, then put() writes records
// to the store, and the state follows the store by itself. What arrives that way is awaited with
// QTRY macros. The run methods of the state return tasks that waitForTask drives to their end, so
// notices and questions can be compared right after them. Answers, failures and the folder to pick
// are set beforehand on the fakes, since the state asks for them in the middle of a run.
class TestWinDownloadsState : public QObject {
    Q_OBJECT

    std::unique_ptr<test::DownloadEngineScope> engine_;
    // Filled by the provider override in start(), which gives the scope a bare pointer to it. The
    // fixture is the owner, so it has to outlive engine_.
    std::unique_ptr<TestActions> actions_;
    // Shared with the provider override, so a test reads the same query counter that the state's
    // reads raise.
    std::shared_ptr<CountedDiskSpace> disk_;
    std::shared_ptr<ChosenFolder> picker_;
    std::shared_ptr<test::FakeDownloadsView> view_;
    std::unique_ptr<WinDownloadsState> state_;
    // What the player host was given, in order. The inputs are kept after they are closed, so a
    // test can still call onPosition on them.
    QList<WinOfflinePlayerInputs> played_;

    // Passing std::nullopt stands for being signed out. The fakes are made before the engine scope
    // because its overrides take them by value or capture the fixture.
    void start(std::optional<DownloadsUser> user = DownloadsUser{kUser, true, false}) {
        disk_ = std::make_shared<CountedDiskSpace>();
        picker_ = std::make_shared<ChosenFolder>();
        engine_ = std::make_unique<test::DownloadEngineScope>(std::vector<ProviderOverride>{
            test::heldQueue(),
            downloadsUserProvider.overrideWithValue(user),
            windowsDiskSpaceProvider.overrideWithValue(std::shared_ptr<const DiskSpaceSource>(disk_)),
            folderPickerProvider.overrideWithValue(std::shared_ptr<FolderPicker>(picker_)),
            winDownloadsActionsProvider.overrideWith([this](Ref& ref) -> WinDownloadsActions* {
                actions_ = std::make_unique<TestActions>(ref.scope());
                return actions_.get();
            })});
        // The one test that needs a running download reports wifi itself. In the others a queued
        // record stays queued, so its row and the bulk button don't change by themselves.
        engine_->network.kind = NetworkKind::none;  // nothing downloads unless a test runs it
        // put() writes video files straight into this folder, and QFile doesn't create missing
        // directories.
        QDir().mkpath(engine_->folder());
        engine_->scope.read(winDownloadsActionsProvider);  // made now, so that a test can set its failures
        view_ = std::make_shared<test::FakeDownloadsView>();
        state_ = std::make_unique<WinDownloadsState>();
        // Stands in for the player page: it notes the inputs and closes them at once, so a play
        // runs to its end without a window. Positions are reported by hand afterwards.
        state_->attach(engine_->scope, view_, [this](WinOfflinePlayerInputs inputs) -> QCoro::Task<> {
            played_.append(inputs);
            co_await inputs.close();
        });
        // The tests read the state straight after start(), so the first load has to be over by
        // then.
        QTRY_COMPARE(state_->status(), QStringLiteral("ready"));
    }
    // Adds a record, or replaces the one with the same id. The id joins the episode id and the
    // quality, as in "e1_1080p", and the list rows put "queue-" or "done-" before it. The title
    // drops the first letter of the episode id, so "e1" gives "Tập 1". With the default size a
    // finished episode reads "1,0 GB".
    OfflineItem put(const QString& episodeId, OfflineStatus status, const QString& owner = kUser, qint64 size = kGiB) {
        OfflineItem item = test::engineRecord(episodeId, status, owner, engine_->folder());
        item.sizeBytes = size;
        item.meta.insert(QStringLiteral("movieTitle"), QStringLiteral("Đấu Phá"));
        item.meta.insert(QStringLiteral("episodeTitle"), QStringLiteral("Tập ") + episodeId.mid(1));
        // Just finished records get a file. It holds three bytes whatever sizeBytes says, so the
        // sizes the tests expect come from the record and not from the disk.
        if (status == OfflineStatus::completed) {
            item.fileName = episodeId + QStringLiteral(".mkv");
            QFile video(*item.filePath());
            video.open(QIODevice::WriteOnly);
            video.write("kxv");
        }
        // Stored after the file is written and closed, so the state never learns of a finished
        // episode whose file isn't there yet.
        waitForTask(engine_->store().put(item));
        return item;
    }
    // The row keys in the order shown; the tests use them mostly to wait until the state has taken
    // in the records they stored.
    QStringList keys(DownloadRowsModel* rows) {
        QStringList found;
        for (const QVariantMap& row : rows->rows()) found.append(row.value(QStringLiteral("key")).toString());
        return found;
    }

private slots:
    // Runs after each test and each data row, and the order matters. The state goes first because
    // it is attached to the engine's scope, the queue is stopped while that scope still exists,
    // and the actions go after the scope that holds a bare pointer to them. engine_ is null if
    // start() was never reached.
    void cleanup() {
        state_.reset();
        if (engine_) test::stopQueue(engine_->scope);
        engine_.reset();
        actions_.reset();
        played_.clear();
    }

    void nothingDownloadedAndNoFolder() {
        start();
        QCOMPARE(state_->totalText(), QStringLiteral("0 GB"));
        QCOMPARE(state_->subline(), QStringLiteral("0 tập"));
        QCOMPARE(state_->folder(), QString());
        QVERIFY(state_->empty());
        QCOMPARE(state_->bulkAction(), QString());
        QCOMPARE(state_->othersText(), QString());
        QVERIFY(keys(state_->queueRows()).isEmpty() && keys(state_->doneRows()).isEmpty());
        // Without a chosen folder or a record there is no path that could tell the drive, so the
        // disk isn't asked and the subline leaves the free space out.
        QCOMPARE(disk_->queries, 0);
    }

    void otherAccountsEpisodesCountForNothing() {
        start();
        // The finished episode has 1.5 GiB. The paused one below has a full size of 1 GiB but adds
        // nothing to the sum, so the text counts 2 episodes and still says 1,5 GB.
        put(QStringLiteral("x1"), OfflineStatus::completed, QStringLiteral("u-khac"), 3 * kGiB / 2);
        put(QStringLiteral("x2"), OfflineStatus::paused, QStringLiteral("u-khac"));
        QTRY_COMPARE(state_->othersText(), QStringLiteral("Có 2 tập của tài khoản khác trên máy (1,5 GB). Chỉ tài khoản đó xem được."));
        QVERIFY(state_->empty());
        QCOMPARE(state_->totalText(), QStringLiteral("0 GB"));
        // The first record's folder tells the drive (no letter on this system).
        QTRY_COMPARE(state_->subline(), QStringLiteral("0 tập · ổ đĩa còn trống 120 GB"));
        QCOMPARE(state_->bulkAction(), QString());

        // The answer must be in place before the run, because the question is asked and answered
        // inside it.
        view_->answers = {true};
        waitForTask(state_->runRemoveOthers());
        QCOMPARE(view_->questions.last().message,
                 QStringLiteral("Xóa 2 tập (1,5 GB) do tài khoản khác tải trên máy này để lấy lại chỗ trống."));
        QTRY_COMPARE(state_->othersText(), QString());
        // The paused record is gone as well as the finished one: the removal isn't limited to
        // episodes that can be played.
        QVERIFY(waitForTask(engine_->store().all()).isEmpty());
    }

    void removingOtherAccountsEpisodesGoesOnPastAFailure() {
        start(std::nullopt);  // signed out: every record is another account's
        put(QStringLiteral("x1"), OfflineStatus::completed, QStringLiteral("u-khac"));
        put(QStringLiteral("x2"), OfflineStatus::completed, kUser);
        put(QStringLiteral("x3"), OfflineStatus::completed, QStringLiteral("u-khac"));
        // The first six characters reach just past the count, so this waits for all three records
        // without depending on the size or the rest of the sentence.
        QTRY_COMPARE(state_->othersText().left(6), QStringLiteral("Có 3 t"));
        // Failures are set by record id, not episode id. The failing record is the second of
        // three, so a removal that stopped at the first error would be seen in what is left.
        actions_->failing = {QStringLiteral("x2_1080p")};
        view_->answers = {true};
        waitForTask(state_->runRemoveOthers());
        QCOMPARE(state_->notice(), QStringLiteral("Không xóa được 1 tập của tài khoản khác."));
        QVERIFY(state_->noticeError());
        const QList<OfflineItem> left = waitForTask(engine_->store().all());
        QCOMPARE(left.size(), 1);
        // The one record left is the one that failed, so x1 and x3 were both removed and the count
        // of 1 in the notice is the number of failures.
        QCOMPARE(left.first().episodeId, QStringLiteral("x2"));
    }

    void theBulkButtonPausesThenResumes() {
        start();
        put(QStringLiteral("e1"), OfflineStatus::queued);
        put(QStringLiteral("e2"), OfflineStatus::paused);
        put(QStringLiteral("e3"), OfflineStatus::failed);
        QTRY_COMPARE(keys(state_->queueRows()).size(), 3);
        // A mix of queued, paused and failed offers "pause" as long as one record can still be
        // paused, here e1. Once e1 is paused too, the button turns to "resume".
        QCOMPARE(state_->bulkAction(), QStringLiteral("pause"));
        waitForTask(state_->runBulk());
        QTRY_COMPARE(state_->bulkAction(), QStringLiteral("resume"));
        QVERIFY(!state_->bulkBusy());
        QCOMPARE(state_->queueRows()->row(QStringLiteral("queue-e1_1080p")).value(QStringLiteral("actionLabel")).toString(),
                 QStringLiteral("Tiếp tục"));
        // Pausing everything leaves the failed record as it was: it still offers a retry and shows
        // its problem, where a paused one would offer to go on.
        QCOMPARE(state_->queueRows()->row(QStringLiteral("queue-e3_1080p")).value(QStringLiteral("actionLabel")).toString(),
                 QStringLiteral("Thử lại"));
        QVERIFY(state_->queueRows()->row(QStringLiteral("queue-e3_1080p")).value(QStringLiteral("problem")).toBool());
        QCOMPARE(state_->queueRows()->row(QStringLiteral("queue-e3_1080p")).value(QStringLiteral("meta")).toString(),
                 QStringLiteral("Tải không được. Bấm Thử lại."));
    }

    void theFreeSpaceIsReadAgainOnlyWhenRecordsChangeInNumber() {
        start();
        OfflineItem running = put(QStringLiteral("e1"), OfflineStatus::queued);
        QTRY_COMPARE(state_->subline(), QStringLiteral("0 tập · ổ đĩa còn trống 120 GB"));
        // Taken after the subline shows the free space, so the first read is already counted and
        // later reads can be measured against it.
        const int first = disk_->queries;
        // Half of the 1 GiB that put() gave the record, hence the 50% awaited below. The record
        // keeps its id and status, so this is plain progress and no reason to read the disk again.
        running.downloadedBytes = kGiB / 2;
        waitForTask(engine_->store().put(running));
        QTRY_COMPARE(state_->queueRows()->row(QStringLiteral("queue-e1_1080p")).value(QStringLiteral("percent")).toString(),
                     QStringLiteral("50%"));
        // Nothing is expected to happen here, so there is no condition to wait for. The pause
        // gives an unwanted read time to show up before the counter is compared.
        QTest::qWait(20);
        QCOMPARE(disk_->queries, first);
        put(QStringLiteral("e2"), OfflineStatus::completed);
        QTRY_COMPARE(disk_->queries, first + 1);
        QTRY_COMPARE(state_->subline(), QStringLiteral("1 tập · ổ đĩa còn trống 120 GB"));
        // The total takes in just the finished e2. The half gigabyte already fetched for e1 isn't
        // part of it, and the subline counts 1 episode for the same reason.
        QCOMPARE(state_->totalText(), QStringLiteral("1,0 GB"));
    }

    void oneEpisodeOpensAtATimeAndPlaysWithItsRequest() {
        start();
        OfflineItem first = put(QStringLiteral("e1"), OfflineStatus::completed);
        // Both times have a fraction on purpose. The request carries whole seconds and drops the
        // rest: 300.5 becomes 300, and 85.7 becomes 85 where rounding would give 86.
        first.meta.insert(QStringLiteral("positionSec"), 300.5);
        first.meta.insert(QStringLiteral("durationSec"), 1440);
        first.meta.insert(QStringLiteral("skipIntroSec"), 85.7);
        first.meta.insert(QStringLiteral("variant"), QStringLiteral("HDR"));
        first.meta.insert(QStringLiteral("movieId"), QStringLiteral("m1"));
        // Replaces the record put() has just stored, as the id is the same, so two rows are
        // awaited below and not three.
        waitForTask(engine_->store().put(first));
        put(QStringLiteral("e2"), OfflineStatus::completed);
        QTRY_COMPARE(keys(state_->doneRows()).size(), 2);
        // Keeps the open pending until releaseOpen(), which leaves time to look at the row while
        // it opens and to try a second play.
        actions_->holdOpen = true;
        // play() is used here and not runPlay(), because a waited task couldn't end while the open
        // is held.
        state_->play(first.id());
        QCOMPARE(state_->openingId(), first.id());
        QVERIFY(state_->doneRows()->row(QStringLiteral("done-e1_1080p")).value(QStringLiteral("opening")).toBool());
        state_->play(QStringLiteral("e2_1080p"));  // ignored while the first opens
        QCOMPARE(state_->openingId(), first.id());
        QVERIFY(!state_->doneRows()->row(QStringLiteral("done-e2_1080p")).value(QStringLiteral("opening")).toBool());
        actions_->releaseOpen();
        QTRY_COMPARE(played_.size(), 1);
        QCOMPARE(state_->openingId(), QString());
        // A copy, so the checks below don't depend on the list staying as it is.
        const player::PlaybackRequest request = played_.first().request;
        QCOMPARE(request.url, QUrl::fromLocalFile(*first.filePath()).toString());
        QCOMPARE(request.subtitleUrl, std::nullopt);
        QCOMPARE(request.kind, player::SourceKind::mkv);
        QCOMPARE(request.movieId, QStringLiteral("m1"));
        QCOMPARE(request.title, QStringLiteral("Đấu Phá"));
        QCOMPARE(request.episodeTitle, QStringLiteral("Tập 1"));
        QCOMPARE(request.resumeSec, 300);
        QCOMPARE(request.skipIntroSec, 85);
        QCOMPARE(request.variant, QStringLiteral("HDR"));

        // Reported after the host has closed the inputs, and still saved. The row shows 700.5 /
        // 1440 = 48.6%, rounded to 49%, so the new position has replaced the 300.5 stored at the
        // start.
        played_.first().onPosition(700.5, 1440);
        QTRY_COMPARE(waitForTask(engine_->store().get(first.id()))->meta.value(QStringLiteral("positionSec")).toDouble(), 700.5);
        QTRY_COMPARE(state_->doneRows()->row(QStringLiteral("done-e1_1080p")).value(QStringLiteral("meta")).toString(),
                     QStringLiteral("1,0 GB · xem dở 49%"));
    }

    // A log entry is the kind of dialog followed by its text, so each row fixes both which dialog
    // appears and what it says. A missing file leads to an offer to delete the record, while
    // another failure gives a notice and leaves the record alone.
    void openErrors_data() {
        QTest::addColumn<bool>("missing");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("the file is gone") << true << QStringList{QStringLiteral("confirm Không thấy file đã tải")} << true;
        QTest::newRow("access denied")
            << false << QStringList{QStringLiteral("notice Không mở được tập này: Có lỗi khi mở bản đã tải. Hãy thử lại.")} << false;
    }
    void openErrors() {
        QFETCH(bool, missing);
        QFETCH(QStringList, log);
        QFETCH(bool, deleted);
        start();
        const OfflineItem item = put(QStringLiteral("e1"), OfflineStatus::completed);
        QTRY_COMPARE(keys(state_->doneRows()).size(), 1);
        // The file is removed after the finished row has appeared, so the record still says
        // completed when the play finds nothing there. In the other case the file stays and the
        // open itself throws; the system's message doesn't reach the notice, which has a general
        // sentence instead.
        if (missing)
            QFile::remove(*item.filePath());
        else
            actions_->openFailure = std::make_exception_ptr(FileSystemException(QStringLiteral("Access is denied."), *item.filePath(), 5));
        // Set for both rows, but just the missing file asks a question. The other row's log holds
        // a notice alone, so the answer isn't used there.
        view_->answers = {true};
        waitForTask(state_->runPlay(item.id()));
        // The whole log is compared, so a second dialog after the expected one would fail the test
        // too.
        QCOMPARE(view_->log, log);
        if (missing) {
            QCOMPARE(view_->questions.first().confirmLabel, QStringLiteral("Xóa tập này"));
            QCOMPARE(view_->questions.first().cancelLabel, QStringLiteral("Để sau"));
        }
        QCOMPARE(waitForTask(engine_->store().get(item.id())).has_value(), !deleted);
        QCOMPARE(state_->openingId(), QString());
        QVERIFY(played_.isEmpty());
    }

    void cancellingTheRunningDownloadRemovesItsPartialFile() {
        start();
        // start() left the network at none; a download has to be running here, so the network is
        // reported and the queue started before the record goes in.
        engine_->network.report(NetworkKind::wifi);
        DownloadQueue* queue = engine_->scope.read(downloadQueueProvider);
        waitForTask(queue->start());
        OfflineItem running = test::engineRecord(QStringLiteral("e1"), OfflineStatus::queued, kUser, engine_->folder());
        // put() names a file just for finished records, so this one is named by hand; the partial
        // file's path is dereferenced below.
        running.fileName = QStringLiteral("e1.mkv");
        waitForTask(engine_->store().put(running));
        waitForTask(queue->enqueue(running));
        // The cancel has to meet a download that is really running, not one still waiting in the
        // queue.
        QTRY_COMPARE(queue->runningId(), std::optional(running.id()));
        // Written by hand, and closed before the cancel so that no handle of the test holds the
        // file when it is to be removed.
        QFile part(*running.partPath());
        QVERIFY(part.open(QIODevice::WriteOnly));
        part.write("kxv");
        part.close();
        QTRY_VERIFY(!state_->queueRows()->row(QStringLiteral("queue-e1_1080p")).isEmpty());
        view_->answers = {true};
        waitForTask(state_->runCancel(running.id()));
        QCOMPARE(view_->questions.first().title, QStringLiteral("Hủy tải tập này?"));
        QCOMPARE(view_->questions.first().cancelLabel, QStringLiteral("Tải tiếp"));
        // Waiting for the queue to let go comes first. The record and the partial file are then
        // checked without further waiting, so both must be gone by this point.
        QTRY_COMPARE(queue->runningId(), std::nullopt);
        QVERIFY(!waitForTask(engine_->store().get(running.id())));
        QVERIFY(!QFile::exists(*running.partPath()));
        QTRY_VERIFY(state_->queueRows()->row(QStringLiteral("queue-e1_1080p")).isEmpty());
    }

    void aFailingDeleteShowsANotice() {
        start();
        const OfflineItem item = put(QStringLiteral("e1"), OfflineStatus::completed, kUser, 3 * kGiB / 2);
        QTRY_COMPARE(keys(state_->doneRows()).size(), 1);
        // Makes the delete of this record fail after the user has agreed to it, so the question is
        // still asked and the record must survive.
        actions_->failing = {item.id()};
        view_->answers = {true};
        waitForTask(state_->runRemove(item.id()));
        // The names are those put() stored, joined by a dot, and 3 * kGiB / 2 is written as 1,5 GB
        // with a decimal comma.
        QCOMPARE(view_->questions.first().message,
                 QStringLiteral("Đấu Phá · Tập 1 (1,5 GB) sẽ bị xóa khỏi máy. Muốn xem offline lại thì phải tải lại."));
        QCOMPARE(state_->notice(), QStringLiteral("Không xóa được tập này. Thử lại."));
        QVERIFY(state_->noticeError());
        QVERIFY(waitForTask(engine_->store().get(item.id())));
    }

    void choosingTheCurrentFolderAgainAsksNothing() {
        start();
        put(QStringLiteral("e1"), OfflineStatus::completed);
        QTRY_COMPARE(keys(state_->doneRows()).size(), 1);
        // The episode already lies in this folder, so there is nothing to move and no question to
        // ask.
        picker_->answer = engine_->folder();
        waitForTask(state_->runChangeFolder());
        QVERIFY(view_->questions.isEmpty());
        QCOMPARE(state_->notice(), QStringLiteral("Tập tải sau sẽ lưu vào thư mục mới."));
        QVERIFY(!state_->noticeError());
        QVERIFY(!state_->folderBusy());
        // Picking the same folder still counts as a choice: none was set after start(), and now
        // one is stored.
        QVERIFY(waitForTask(engine_->scope.future(winDownloadFolderProvider)).has_value());
    }

    void aMoveWithFailuresSaysHowManyStayed_data() {
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("error");
        QTest::newRow("all moved") << false << QStringLiteral("Đã chuyển 2 tập sang thư mục mới.") << false;
        QTest::newRow("one blocked")
            << true << QStringLiteral("Đã chuyển 1 tập; 1 tập chưa chuyển được, vẫn xem được ở thư mục cũ.") << true;
    }
    // Both episodes are offered for the move, at 1 GiB each, hence 2 episodes and 2,0 GB in the
    // question. With e2 blocked, one moves and one stays, and the notice becomes an error although
    // part of the move succeeded.
    void aMoveWithFailuresSaysHowManyStayed() {
        QFETCH(bool, blocked);
        QFETCH(QString, notice);
        QFETCH(bool, error);
        start();
        put(QStringLiteral("e1"), OfflineStatus::completed);
        put(QStringLiteral("e2"), OfflineStatus::completed);
        QTRY_COMPARE(keys(state_->doneRows()).size(), 2);
        // The test creates this folder just for the blocked case, so in the other one the change
        // of folder has to manage with a target that doesn't exist yet.
        const QString target = engine_->home.filePath(QStringLiteral("moi"));
        if (blocked) {
            // A file of the same name already there: a move never replaces one.
            QDir().mkpath(target);
            // The name is the one put() gives e2's video. An empty file is enough, since it is the
            // taken name that blocks the move; e1 has no such rival and still goes over.
            QFile other(target + QStringLiteral("/e2.mkv"));
            QVERIFY(other.open(QIODevice::WriteOnly));
        }
        picker_->answer = target;
        view_->answers = {true};
        waitForTask(state_->runChangeFolder());
        QCOMPARE(view_->questions.first().title, QStringLiteral("Chuyển tập đã tải sang thư mục mới?"));
        QCOMPARE(view_->questions.first().message,
                 QStringLiteral("Có 2 tập (2,0 GB) đang ở thư mục cũ. Tập đang tải sẽ tạm dừng trong lúc chuyển rồi tải tiếp."));
        QCOMPARE(view_->questions.first().cancelLabel, QStringLiteral("Để ở thư mục cũ"));
        QCOMPARE(state_->notice(), notice);
        QCOMPARE(state_->noticeError(), error);
        QVERIFY(!state_->folderBusy());
    }
};

// The view is a fake, so no GUI application is needed. The class has Q_OBJECT in a .cpp file,
// which is why the moc output is included below.
QTEST_GUILESS_MAIN(TestWinDownloadsState)
#include "tst_win_downloads_state.moc"
