// The TV downloads page's state over the download engine and its held queue, with fake views: the queue's
// actions, cancel and delete behind their questions (a delete stops the episode's playback first), the night
// window saved and handed to the queue, the location saved, each failure's message, and the no-space handling
// offered once per run while its chip opens it every time.
#include "core/offline/download_engine.h"
#include "core/offline/record_helpers.h"
#include "download_engine_scope.h"
#include "fake_desktop_engine.h"
#include "fake_downloads_view.h"
#include "features/downloads/offline_player_providers.h"
#include "features/downloads/tv/tv_downloads_state.h"
#include "held_queue.h"
#include "listed_locations.h"
#include "task_wait.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::downloads;
using namespace tavirelo::downloads::tv;
using namespace tavirelo::offline;
using namespace Qt::StringLiterals;
using test::waitForTask;
using namespace std::chrono_literals;

namespace {

// Both the signed-in user given to the scope and the owner of the records made by record(), so the
// two must stay the same value.
const QString kUser = u"u-an"_s;

// Counts the no-space dialogs and answers each with nothing.
struct FakeTvDialogs final : TvDownloadsDialogs {
    // Stays true in these tests; the ones about a page that has gone switch off the view's flag
    // instead.
    bool shown = true;
    int noSpaceShown = 0;
    bool mounted() const override { return shown; }
    void push(const QString&) override {}
    QCoro::Task<std::optional<TvLocationPlan>> pickLocation(TvConfirmDownloadModel) override { co_return std::nullopt; }
    QCoro::Task<std::optional<TvNoSpaceChoice>> showNoSpace(TvNoSpaceModel) override {
        // Counted before the empty answer is returned. With no choice made, the count is the trace
        // the tests look at.
        ++noSpaceShown;
        co_return std::nullopt;
    }
};

}  // namespace

// Runs the real state over a real queue and store, with fakes only at the edges: views, dialogs,
// locations and the desktop engine. A test calls start(), waits for the task of a run... method,
// then reads the store for the effect and the fake view for what the user was asked or told.
class TestTvDownloadsState : public QObject {
    Q_OBJECT

    std::unique_ptr<test::DownloadEngineScope> engine_;
    // Shared with the scope's override, so locations filled in after the scope is built are still
    // the ones the state sees.
    std::shared_ptr<test::ListedLocations> locator_;
    // Holds the answers a test prepares for coming questions, and records the questions and toasts
    // for the checks afterwards.
    std::shared_ptr<test::FakeDownloadsView> view_;
    std::shared_ptr<FakeTvDialogs> dialogs_;
    // Attached to the engine's scope, so it has to go before engine_ does; cleanup() keeps that
    // order.
    std::unique_ptr<TvDownloadsState> state_;

    // The engine with the records stored, then the state over it, ready.
    void start(const QList<OfflineItem>& records = {}) {
        locator_ = std::make_shared<test::ListedLocations>();
        // The overrides must be given when the scope is made. The locator goes in still empty,
        // because the internal location needs the engine's folder, which is known only once the
        // engine exists.
        engine_ = std::make_unique<test::DownloadEngineScope>(std::vector<ProviderOverride>{
            test::heldQueue(),
            offlineEngineFactoryProvider.overrideWithValue(
                OfflineEngineFactory([] { return std::make_unique<test::FakeDesktopEngine>(); })),
            downloadsUserProvider.overrideWithValue(std::optional(DownloadsUser{kUser, true, false})),
            storageLocatorProvider.overrideWithValue(std::shared_ptr<const StorageLocator>(locator_))});
        // Without a network a resumed record stays queued, which lets the tests compare exact
        // statuses.
        engine_->network.kind = NetworkKind::none;  // nothing starts unless a test runs it
        // The folder has to be there before the playback test writes its small video file into it.
        QDir().mkpath(engine_->folder());
        // The internal location has the same path as the stored records, so they belong to it. The
        // second one gives the settings test something else to choose.
        locator_->locations = {StorageLocation{u"internal"_s, StorageKind::internal, u"Bộ nhớ trong"_s, engine_->folder(), 40 * kGiB},
                               StorageLocation{u"sd:/mnt/usb"_s, StorageKind::sdCard, u"Thẻ nhớ"_s, u"/mnt/usb/offline"_s, 60 * kGiB}};
        for (OfflineItem record : records) {
            // Records passed to start() were built before there was an engine and so have an empty
            // folder; it is filled in on the loop's own copy.
            record.dirPath = engine_->folder();
            waitForTask(engine_->store().put(record));
        }
        view_ = std::make_shared<test::FakeDownloadsView>();
        dialogs_ = std::make_shared<FakeTvDialogs>();
        state_ = std::make_unique<TvDownloadsState>();
        state_->attach(engine_->scope, view_, dialogs_);
        // The state loads asynchronously, and the tests read its rows straight after start(). A
        // timeout here ends start() only, so the calling test still goes on to its own checks.
        QTRY_COMPARE(state_->status(), u"ready"_s);
    }
    // A record of the user in the engine's folder (once there is an engine).
    OfflineItem record(const QString& episodeId, OfflineStatus status, qint64 size = 2 * kGiB) {
        // Before start() has run there is no engine and the folder is left empty. The ids end in
        // "_1080p", as in the keys the tests spell out.
        OfflineItem item = test::engineRecord(episodeId, status, kUser, engine_ ? engine_->folder() : QString());
        item.sizeBytes = size;
        item.meta.insert(u"movieTitle"_s, u"Đấu Phá"_s);
        item.meta.insert(u"movieAlias"_s, u"dau-pha"_s);
        item.meta.insert(u"episodeTitle"_s, u"Tập "_s + episodeId.mid(1));
        return item;
    }
    // Lets the snapshots of the store's changes through (they wait on the virtual clock) until `holds`.
    bool settled(const std::function<bool()>& holds) {
        // Each poll moves the virtual clock on by 300 ms and then asks again, while the real event
        // loop runs in between. If the condition never holds, the wait times out and returns
        // false, which the callers turn into a failure with QVERIFY.
        return QTest::qWaitFor([&] {
            engine_->clock.advance(300ms);
            return holds();
        });
    }
    bool listed(const QString& key) {
        // A key that is not listed gives an empty map, so a map with content means that the row
        // has arrived.
        return settled([&] { return !state_->rows()->row(key).isEmpty(); });
    }
    QStringList storedIds() {
        // Gives episode ids in the order in which the store returns its records; the test of
        // prioritize looks at the first of them.
        QStringList ids;
        for (const OfflineItem& item : waitForTask(engine_->store().all())) ids.append(item.episodeId);
        return ids;
    }

private slots:
    // Runs after each test, also after one that failed half way, hence the check for an engine.
    // The state goes first because it hangs on the scope, then the queue is stopped while its
    // scope still exists, and the scope goes last.
    void cleanup() {
        state_.reset();
        if (engine_) test::stopQueue(engine_->scope);
        engine_.reset();
    }

    void queueActionsReachTheQueue() {
        start({record(u"e1"_s, OfflineStatus::queued), record(u"e2"_s, OfflineStatus::queued), record(u"e3"_s, OfflineStatus::paused)});
        // e2 waits behind e1, so its first chip is the one that moves it forward; the action name
        // run next is thus one the page really offers.
        QVERIFY(state_->rows()->row(u"tv-queue-e2_1080p"_s).value(u"chips"_s).toList().first().toMap().value(u"action"_s) == u"prioritize"_s);

        // Moving e2 forward shows in the store's own order, not just on the page.
        waitForTask(state_->runQueueAction(u"prioritize"_s, u"e2_1080p"_s));
        QCOMPARE(storedIds().first(), u"e2"_s);
        waitForTask(state_->runQueueAction(u"pause"_s, u"e1_1080p"_s));
        QCOMPARE(waitForTask(engine_->store().get(u"e1_1080p"_s))->status, OfflineStatus::paused);
        // Back to queued and no further, since there is no network to start the download.
        waitForTask(state_->runQueueAction(u"resume"_s, u"e3_1080p"_s));
        QCOMPARE(waitForTask(engine_->store().get(u"e3_1080p"_s))->status, OfflineStatus::queued);
        QVERIFY(view_->entries(u"toast "_s).isEmpty());
    }

    // Nothing goes without the question's yes; its texts name the episode and, for a delete, its size.
    void cancelAndDeleteAsk() {
        start();
        OfflineItem paused = record(u"e1"_s, OfflineStatus::paused);
        paused.downloadedBytes = kGiB / 2;
        // One and a half GiB, so that the question shows a fraction: "1,5 GB".
        const OfflineItem done = record(u"e2"_s, OfflineStatus::completed, 3 * kGiB / 2);
        waitForTask(engine_->store().put(paused));
        waitForTask(engine_->store().put(done));
        // Waits until the stored records have come through to the page before any action is run on
        // them.
        QVERIFY(listed(u"tv-done-"_s + done.id()));

        // Answers are used up in order: the first cancel is refused and must leave the record in
        // the store, the second is accepted and must remove it.
        view_->answers = {false, true};
        waitForTask(state_->runCancel(paused.id()));
        QVERIFY(waitForTask(engine_->store().get(paused.id())));
        waitForTask(state_->runCancel(paused.id()));
        QVERIFY(!waitForTask(engine_->store().get(paused.id())));
        const DownloadsQuestion cancel = view_->questions.at(0);
        QCOMPARE(cancel.title, u"Hủy tải tập này?"_s);
        QCOMPARE(cancel.message, u"Phần đã tải của "_s + fullTitleOf(paused) + u" sẽ bị xóa."_s);
        QCOMPARE(cancel.confirmLabel, u"Hủy tải"_s);
        QCOMPARE(cancel.cancelLabel, u"Không"_s);
        QVERIFY(cancel.destructive);

        view_->answers = {true};
        waitForTask(state_->runDelete(done.id()));
        QVERIFY(!waitForTask(engine_->store().get(done.id())));
        // Index 2, because the two cancels asked questions 0 and 1. A refused question is recorded
        // like an accepted one.
        const DownloadsQuestion remove = view_->questions.at(2);
        QCOMPARE(remove.title, u"Xóa tập đã tải?"_s);
        QCOMPARE(remove.message, fullTitleOf(done) + u" (1,5 GB) sẽ bị xóa khỏi máy."_s);
        QCOMPARE(remove.confirmLabel, u"Xóa"_s);
        QCOMPARE(remove.cancelLabel, u"Hủy"_s);
        QVERIFY(remove.destructive);
        QVERIFY(view_->entries(u"toast "_s).isEmpty());
    }

    // Deleting the episode that plays stops its playback first: its files are going.
    void deletingThePlayingEpisodeStopsIt() {
        start();
        // The size of 3 bytes matches the three characters written to the file below.
        OfflineItem done = record(u"e2"_s, OfflineStatus::completed, 3);
        done.fileName = u"tap-2.mkv"_s;
        // The path is an optional value, read only after both the folder and the file name are
        // set.
        QFile file(*done.filePath());
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("kxv") == 3);
        file.close();
        waitForTask(engine_->store().put(done));
        QVERIFY(listed(u"tv-done-"_s + done.id()));
        // Read from the same scope as the state, so it is the very player that runPlay and
        // runDelete work on.
        OfflinePlayer* player = engine_->scope.read(offlinePlayerProvider);
        waitForTask(state_->runPlay(done.id()));
        // Makes sure that the episode is really open; without this the empty id after the delete
        // would prove nothing.
        QCOMPARE(player->openRecordId(), done.id());

        view_->answers = {true};
        waitForTask(state_->runDelete(done.id()));
        QCOMPARE(player->openRecordId(), std::nullopt);
        QVERIFY(!waitForTask(engine_->store().get(done.id())));
        QVERIFY(view_->entries(u"toast "_s).isEmpty());
    }

    // A new window is saved, then handed to the queue; the current one again, or the current location again,
    // writes nothing (with the database closed a write would fail and say so).
    void settingsAreSavedOnlyWhenChanged() {
        start();
        DownloadQueue* queue = engine_->scope.read(downloadQueueProvider);
        // From 22:00 to 6:00, in minutes after midnight. The checks then follow the value to the
        // saved settings, to the queue, and to the text on the page, which may arrive a little
        // later.
        waitForTask(state_->runChooseNight(DownloadWindow{1320, 360}));
        QCOMPARE(waitForTask(engine_->scope.future(downloadSettingsProvider)).night, std::optional(DownloadWindow{1320, 360}));
        QCOMPARE(queue->window(), std::optional(DownloadWindow{1320, 360}));
        QTRY_COMPARE(state_->nightValue(), u"22:00–6:00"_s);

        waitForTask(state_->runChooseLocation(u"sd:/mnt/usb"_s));
        // What is saved is the location's id, not its path or label.
        QCOMPARE(waitForTask(engine_->scope.future(downloadSettingsProvider)).storageId, std::optional(u"sd:/mnt/usb"_s));
        QTRY_COMPARE(state_->locationShort(), u"Ổ USB / thẻ nhớ"_s);

        // From here on a write would fail and bring up a toast, so silence after the next two
        // calls shows that nothing was written.
        engine_->database.close();
        waitForTask(state_->runChooseNight(DownloadWindow{1320, 360}));
        waitForTask(state_->runChooseLocation(u"sd:/mnt/usb"_s));
        QVERIFY(view_->entries(u"toast "_s).isEmpty());
        // Switching the window off is a real change, so a write is tried and fails. This also
        // proves that the closed database does produce the message the two calls before did not
        // cause.
        waitForTask(state_->runChooseNight(std::nullopt));
        QCOMPARE(view_->entries(u"toast "_s), QStringList({u"Chưa lưu được. Thử lại sau."_s}));
    }

    void eachFailureSaysSo() {
        start();
        const OfflineItem done = record(u"e2"_s, OfflineStatus::completed);
        const OfflineItem queued = record(u"e3"_s, OfflineStatus::queued);
        waitForTask(engine_->store().put(done));
        waitForTask(engine_->store().put(queued));
        // The rows have to be on the page before the database closes, since nothing new can be
        // read from it afterwards.
        QVERIFY(listed(u"tv-queue-"_s + queued.id()));
        engine_->database.close();
        // Two answers for three actions: delete and cancel ask first, a pause does not.
        view_->answers = {true, true};
        waitForTask(state_->runDelete(done.id()));
        waitForTask(state_->runCancel(queued.id()));
        waitForTask(state_->runQueueAction(u"pause"_s, queued.id()));
        QCOMPARE(view_->entries(u"toast "_s), QStringList({u"Chưa xóa được. Thử lại sau."_s, u"Chưa hủy được. Thử lại sau."_s,
                                                          u"Chưa làm được. Thử lại sau."_s}));
        // Gone from the screen: nothing more is said.
        view_->shown = false;
        waitForTask(state_->runQueueAction(u"pause"_s, queued.id()));
        // The pause fails as before, but with the view gone the count stays at the three messages
        // already shown.
        QCOMPARE(view_->entries(u"toast "_s).size(), 3);
    }

    void theNightPickerWaitsForTheExactAlarmAnswer() {
        start();
        // The state does not open the picker itself but asks for it with this signal, so the spy
        // counts the requests.
        QSignalSpy wanted(state_.get(), &TvDownloadsState::nightPickerWanted);
        waitForTask(state_->runPickNight());
        QCOMPARE(wanted.size(), 1);
        QCOMPARE(wanted.first().first().toBool(), true);
        view_->shown = false;
        waitForTask(state_->runPickNight());
        // Still one: if the page goes away, the task ends without asking for the picker.
        QCOMPARE(wanted.size(), 1);
    }

    // Offered by itself once in the run (not at all when the shell's listener offered it first); the chip
    // opens it every time.
    void noSpaceIsOfferedOncePerRun() {
        start();
        OfflineItem paused = record(u"e1"_s, OfflineStatus::paused, 3 * kGiB);
        paused.errorCode = u"NO_SPACE"_s;
        waitForTask(engine_->store().put(paused));
        // Nobody pressed the chip, so this first dialog comes from the state itself once the
        // record's change has reached it.
        QVERIFY(settled([&] { return dialogs_->noSpaceShown == 1; }));
        QVERIFY(engine_->scope.read(tvNoSpaceNotifiedProvider).contains(paused.id()));
        // Storing another record brings the state a new list with e1 still paused for lack of
        // space, which must not lead to a second offer.
        waitForTask(engine_->store().put(record(u"e2"_s, OfflineStatus::queued)));
        QVERIFY(listed(u"tv-queue-e2_1080p"_s));
        waitForTask(state_->runFreeSpace(paused.id()));
        waitForTask(state_->runFreeSpace(paused.id()));
        // One offer by the state and two from the chip make 3; a repeated offer after e2 was
        // stored would have made it 4.
        QCOMPARE(dialogs_->noSpaceShown, 3);

        OfflineItem marked = record(u"e3"_s, OfflineStatus::paused, 3 * kGiB);
        marked.errorCode = u"NO_SPACE"_s;
        // Marked before the record is stored, as when the dialog was already offered elsewhere; in
        // the reverse order the state could offer it first.
        engine_->scope.notifier(tvNoSpaceNotifiedProvider)->mark(marked.id());
        waitForTask(engine_->store().remove(paused.id()));
        waitForTask(engine_->store().put(marked));
        QVERIFY(listed(u"tv-queue-"_s + marked.id()));
        // Gives an offer that is still waiting in the event loop the chance to run, so the
        // unchanged count is not just a matter of looking too early.
        QCoreApplication::processEvents();
        QCOMPARE(dialogs_->noSpaceShown, 3);
    }
};

QTEST_MAIN(TestTvDownloadsState)
#include "tst_tv_downloads_state.moc"
