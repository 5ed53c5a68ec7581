// The phone downloads page's state over the download engine, with a fake view: the empty page, other
// accounts' episodes, the rows of the queue changed in place, the retry and the VIP invite, one episode
// opened at a time, the location change with its space check and the move, and the Wi-Fi-only switch.
#include "core/offline/download_engine.h"
#include "core/settings/app_settings_store.h"
#include "download_engine_scope.h"
#include "fake_downloads_view.h"
#include "held_queue.h"
#include "listed_locations.h"
#include "features/downloads/offline_player_providers.h"
#include "features/downloads/phone_downloads_state.h"
#include "task_wait.h"
#include "toolkit/async/detached.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QDir>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::downloads;
using namespace tavirelo::offline;
using namespace std::chrono_literals;
using test::waitForTask;

namespace {

const QString kUser = QStringLiteral("u-an");
// A binary gigabyte, 2 to the power of 30 bytes; the texts of the page use the same unit, so 30 *
// kGB reads "30,0 GB".
constexpr qint64 kGB = qint64(1) << 30;


// An engine whose open waits until the test lets it go.
class HeldEngine final : public player::PlayerEngine {
    Q_OBJECT
public:
    // Only a release emitted while open is already waiting counts; an earlier one is lost. A test
    // therefore waits until the page is opening before it emits.
    QCoro::Task<> open(player::PlaybackRequest) override { co_await qCoro(this, &HeldEngine::released); }
    QCoro::Task<> replaceUrl(QString, double) override { co_return; }
    QCoro::Task<> pause() override { co_return; }
    QCoro::Task<> stop(std::optional<QString>) override { co_return; }
    QCoro::Task<> dispose() override { co_return; }
signals:
    void released();
};

// The keys in the order of the rows, so one comparison checks both which rows exist and how they
// are arranged.
QStringList keysOf(DownloadRowsModel& rows) {
    QStringList keys;
    for (const QVariantMap& row : rows.rows()) keys.append(row.value(QStringLiteral("key")).toString());
    return keys;
}

}  // namespace

// Drives the page's state with a scripted view: answers go into the view before an action, and its
// log tells which dialogs, toasts and routes the action led to. Actions that return at once are
// followed with retries, and their run... forms are awaited.
class TestPhoneDownloads : public QObject {
    Q_OBJECT

    std::shared_ptr<test::ListedLocations> locator_;
    std::unique_ptr<test::DownloadEngineScope> engine_;
    std::shared_ptr<test::FakeDownloadsView> view_;
    std::unique_ptr<PhoneDownloadsState> state_;
    QPointer<HeldEngine> held_;
    // The test owns the ledger and the player, as the provider override hands out only a raw
    // pointer. Both must therefore outlive the scope that uses them.
    std::unique_ptr<OfflineTuviLedger> ledger_;
    std::unique_ptr<OfflinePlayer> player_;

    // Called by each test itself rather than from init, because the account's VIP state and
    // further overrides have to be fixed before the scope is built.
    void start(bool vip = true, std::vector<ProviderOverride> more = {}) {
        locator_ = std::make_shared<test::ListedLocations>();
        more.insert(more.end(), {
            downloadsUserProvider.overrideWithValue(std::optional(DownloadsUser{kUser, vip, false})),
            downloadsFeaturesProvider.overrideWithValue(DownloadsFeatures{true, false}),
            storageLocatorProvider.overrideWithValue(std::shared_ptr<const StorageLocator>(locator_)),
            offlinePlayerProvider.overrideWith([this](Ref& ref) -> OfflinePlayer* {
                // Built inside the provider so that the ledger, the player and the page share the
                // database, manager and clock of one scope.
                ledger_ = std::make_unique<OfflineTuviLedger>(*ref.watch(db::appDatabaseProvider), [] { return kUser; });
                player_ = std::make_unique<OfflinePlayer>(OfflinePlayerServices{
                    .manager = ref.watch(offlineManagerProvider),
                    .service = [service = ref.watch(downloadsServiceProvider)] { return service; },
                    .makeEngine = [this]() -> std::unique_ptr<player::PlayerEngine> {
                        auto made = std::make_unique<HeldEngine>();
                        held_ = made.get();
                        return made;
                    },
                    .ledger = [ledger = ledger_.get()] { return ledger; },
                    .flushIfOnline = [](std::optional<QString>) -> QCoro::Task<> { co_return; },
                    .canUseNet = [] { return false; },
                    .reportProgress = [](QString, qint64, qint64) -> QCoro::Task<> { co_return; },
                    .clock = ref.watch(clockProvider)});
                return player_.get();
            })});
        engine_ = std::make_unique<test::DownloadEngineScope>(std::move(more));
        engine_->network.kind = NetworkKind::none;  // the queue downloads nothing here
        QDir().mkpath(engine_->folder());
        // Filled in only now because the folder belongs to the scope built above. The provider
        // holds the same locator object, so a test can also append a location later.
        locator_->locations = {StorageLocation{QStringLiteral("internal"), StorageKind::internal, QStringLiteral("Bộ nhớ trong"),
                                               engine_->folder(), 30 * kGB}};
        view_ = std::make_shared<test::FakeDownloadsView>();
        state_ = std::make_unique<PhoneDownloadsState>();
        // Attached last, when the locations and the folder are in place for the first reading.
        state_->attach(engine_->scope, view_);
    }
    // Lets the snapshot of the last store changes through.
    void settle() {
        // Each round gives the event loop 10 ms of real time and then moves the virtual clock by
        // 300 ms, 1.5 s in all, so both pending tasks and delayed updates get their turn.
        for (int round = 0; round < 5; ++round) {
            QTest::qWait(10);
            engine_->clock.advance(300ms);
        }
    }
    // Stores a record only; no file is made. A completed item gets a file name, but a test that
    // wants it to open has to create the file itself.
    OfflineItem put(const QString& episodeId, OfflineStatus status, const QString& owner = kUser, qint64 size = kGB) {
        OfflineItem item = test::engineRecord(episodeId, status, owner, engine_->folder());
        item.sizeBytes = size;
        item.meta.insert(QStringLiteral("movieId"), QStringLiteral("m1"));
        item.meta.insert(QStringLiteral("movieTitle"), QStringLiteral("Đấu Phá"));
        if (status == OfflineStatus::completed) item.fileName = episodeId + QStringLiteral(".mkv");
        waitForTask(engine_->store().put(item));
        return item;
    }
    QVariantMap row(const QString& key) { return state_->rows()->row(key); }

private slots:
    // The state goes before the scope it is attached to. The player and the ledger follow the
    // scope, since its provider still points to them until then.
    void cleanup() {
        state_.reset();
        engine_.reset();
        player_.reset();
        ledger_.reset();
    }

    void nothingDownloadedShowsTheEmptyPage() {
        start();
        QTRY_COMPARE(state_->status(), QStringLiteral("ready"));
        // The empty page is itself a row of the list, so there is exactly one key and not none.
        QCOMPARE(keysOf(*state_->rows()), QStringList{QStringLiteral("empty")});
        QCOMPARE(state_->usedText(), QStringLiteral("Phim đã tải: 0 GB"));
        QCOMPARE(state_->freeText(), QStringLiteral("Còn trống 30,0 GB"));
        state_->findTitles();
        QCOMPARE(view_->log, QStringList{QStringLiteral("go /tim-kiem")});
    }

    void otherAccountsEpisodesAreOnlyInTheirRow() {
        start();
        put(QStringLiteral("e1"), OfflineStatus::completed, QStringLiteral("u-khac"));
        put(QStringLiteral("e2"), OfflineStatus::queued, QStringLiteral("u-khac"));
        settle();
        QTRY_COMPARE(keysOf(*state_->rows()), (QStringList{QStringLiteral("empty"), QStringLiteral("others")}));
        // Both episodes are 1 GB in size, but the text says 1,0 GB: the queued one has downloaded
        // nothing and takes no room yet.
        QCOMPARE(row(QStringLiteral("others")).value(QStringLiteral("text")).toString(),
                 QStringLiteral("Có 2 tập của tài khoản khác trên máy (1,0 GB). Chỉ tài khoản đó xem được."));
        // The single yes for the confirmation; it has to be there before removeOthers asks.
        view_->answers = {true};
        state_->removeOthers();
        QTRY_VERIFY(waitForTask(engine_->store().all()).isEmpty());
        QCOMPARE(view_->log, QStringList{QStringLiteral("confirm Xóa tập của tài khoản khác?")});
    }

    // Progress must reach the page as changed data of existing rows. A reset or a removal would
    // make the view rebuild its rows on each step of a download.
    void queueRowsChangeInPlace() {
        start();
        put(QStringLiteral("e1"), OfflineStatus::queued, kUser, 700 << 20);
        OfflineItem second = put(QStringLiteral("e2"), OfflineStatus::queued, kUser, 700 << 20);
        put(QStringLiteral("e3"), OfflineStatus::completed);
        settle();
        // The queue comes before the finished episodes, and each key is built from the record's
        // id, so a row keeps its key while its contents change.
        const QStringList keys{QStringLiteral("section-queue"), QStringLiteral("q-e1_1080p"), QStringLiteral("q-e2_1080p"),
                               QStringLiteral("section-done"), QStringLiteral("g-e3_1080p"), QStringLiteral("d-e3_1080p")};
        QTRY_COMPARE(keysOf(*state_->rows()), keys);
        QCOMPARE(row(QStringLiteral("q-e1_1080p")).value(QStringLiteral("action")).toString(), QStringLiteral("pause"));
        // The first in the queue can be paused, while one waiting behind it offers to be moved to
        // the front.
        QCOMPARE(row(QStringLiteral("q-e2_1080p")).value(QStringLiteral("action")).toString(), QStringLiteral("prioritize"));
        QCOMPARE(row(QStringLiteral("q-e2_1080p")).value(QStringLiteral("actionLabel")).toString(), QStringLiteral("Tải trước Đấu Phá · Tập e2"));

        // The spies start after the first layout has settled, so the insertions that built the
        // list are not counted.
        QSignalSpy resets(state_->rows(), &QAbstractItemModel::modelReset);
        QSignalSpy removals(state_->rows(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy changes(state_->rows(), &QAbstractItemModel::dataChanged);
        second.downloadedBytes = 280 << 20;
        waitForTask(engine_->store().put(second));
        settle();
        QTRY_VERIFY(row(QStringLiteral("q-e2_1080p")).value(QStringLiteral("line")).toString().endsWith(QStringLiteral("280 / 700 MB")));
        // 280 of 700 MB is 0.4.
        QCOMPARE(row(QStringLiteral("q-e2_1080p")).value(QStringLiteral("fraction")).toDouble(), 0.4);
        QCOMPARE(keysOf(*state_->rows()), keys);
        QVERIFY(changes.size() >= 1);
        QCOMPARE(resets.size(), 0);
        QCOMPARE(removals.size(), 0);
    }

    // The account has no VIP: the row still offers the retry, but using it leads to the invite,
    // and the record stays failed instead of going back to the queue.
    void aFailedDownloadOffersARetryOrTheInvite() {
        start(false);
        OfflineItem failed = put(QStringLiteral("e1"), OfflineStatus::failed);
        failed.errorMessage = QStringLiteral("Máy chủ phim từ chối link tải.");
        waitForTask(engine_->store().put(failed));
        settle();
        QTRY_COMPARE(row(QStringLiteral("q-e1_1080p")).value(QStringLiteral("actionLabel")).toString(), QStringLiteral("Thử tải lại"));
        QVERIFY(row(QStringLiteral("q-e1_1080p")).value(QStringLiteral("problem")).toBool());
        QVERIFY(state_->vipNotice());
        waitForTask(state_->runResume(failed.id()));
        QCOMPARE(view_->log, QStringList{QStringLiteral("confirm Cần VIP để tải phim")});
        QCOMPARE(waitForTask(engine_->store().get(failed.id()))->status, OfflineStatus::failed);
    }

    void oneEpisodeOpensAtATime() {
        start();
        const OfflineItem first = put(QStringLiteral("e1"), OfflineStatus::completed);
        const OfflineItem second = put(QStringLiteral("e2"), OfflineStatus::completed);
        // The temporary QFile creates an empty file and closes it at once. Only the first episode
        // gets one, which is what makes the second fail further down.
        QFile(*first.filePath()).open(QIODevice::WriteOnly);
        settle();
        QTRY_VERIFY(!row(QStringLiteral("d-e1_1080p")).isEmpty());
        state_->play(first.id());
        // The engine is made on the way through play, so its existence shows that the opening has
        // got as far as the held open.
        QTRY_VERIFY(held_);
        QCOMPARE(state_->openingId(), first.id());
        QVERIFY(row(QStringLiteral("d-e1_1080p")).value(QStringLiteral("opening")).toBool());
        state_->play(second.id());  // ignored while the first opens
        QCOMPARE(state_->openingId(), first.id());
        // Lets the held open finish, and with it the opening state ends and another episode can be
        // played.
        emit held_->released();
        QTRY_COMPARE(state_->openingId(), QString());
        // Neither the ignored second call nor the successful opening may show anything to the
        // viewer.
        QVERIFY(view_->log.isEmpty());

        // The second's file is gone: the player's message in the dialog.
        waitForTask(state_->runPlay(second.id()));
        QCOMPARE(view_->log, QStringList{QStringLiteral("confirm Không mở được tập này")});
        QCOMPARE(view_->questions.first().message, OfflinePlayer::kCannotOpenFile);
        QCOMPARE(view_->questions.first().confirmLabel, QStringLiteral("Đã hiểu"));
    }

    // Turning the switch on must stop a download that is already running, not only keep new ones
    // from starting.
    void theWifiOnlySwitchStopsADownloadOnAMeteredLink() {
        start(true, {test::heldQueue()});
        engine_->network.report(NetworkKind::cellular);
        DownloadQueue* queue = engine_->scope.read(downloadQueueProvider);
        waitForTask(queue->start());
        // Off first, or the queue would not start a download on the cellular link.
        waitForTask(state_->runSetWifiOnly(false));
        QVERIFY(!state_->wifiOnly());
        QVERIFY(!queue->isWifiOnly());
        const OfflineItem running = put(QStringLiteral("e1"), OfflineStatus::queued);
        waitForTask(queue->enqueue(running));
        QTRY_COMPARE(queue->runningId(), std::optional(running.id()));
        QTRY_COMPARE(waitForTask(engine_->store().get(running.id()))->status, OfflineStatus::downloading);

        waitForTask(state_->runSetWifiOnly(true));
        QVERIFY(state_->wifiOnly());
        QVERIFY(queue->isWifiOnly());
        QTRY_COMPARE(queue->runningId(), std::nullopt);
        // Back to queued, neither paused nor failed, so the episode keeps its place and waits for
        // Wi-Fi.
        QTRY_COMPARE(waitForTask(engine_->store().get(running.id()))->status, OfflineStatus::queued);
        QCOMPARE(queue->wait(), QueueWait::waitingWifi);
        settle();
        QTRY_COMPARE(row(QStringLiteral("q-e1_1080p")).value(QStringLiteral("line")).toString(), QStringLiteral("Chờ Wi-Fi · 0,0 / 1,0 GB"));
        // Read back from the settings, so the choice is shown to be stored and not only held by
        // the page and the queue.
        const settings::AppSettings stored = waitForTask(engine_->scope.future(settings::appSettingsProvider));
        QVERIFY(stored.wifiOnlyDownloads());
    }

    // Three episodes of two thirds of a gigabyte need 2 GB, and 1 GB must stay free on the target,
    // so 3 GB are required: 2.5 GB is refused and 4 GB is enough.
    void changingTheLocationMovesTheOldEpisodes_data() {
        QTest::addColumn<qint64>("free");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<bool>("moved");
        QTest::newRow("2.5 GB") << 5 * kGB / 2
                                << QStringList{QStringLiteral("pick"), QStringLiteral("confirm Chuyển các tập cũ sang Thẻ nhớ?"),
                                               QStringLiteral("confirm Không đủ chỗ để chuyển")}
                                << false;
        QTest::newRow("4 GB") << 4 * kGB
                              << QStringList{QStringLiteral("pick"), QStringLiteral("confirm Chuyển các tập cũ sang Thẻ nhớ?"),
                                             QStringLiteral("toast Đã chuyển 3 tập sang Thẻ nhớ")}
                              << true;
    }
    void changingTheLocationMovesTheOldEpisodes() {
        QFETCH(qint64, free);
        QFETCH(QStringList, log);
        QFETCH(bool, moved);
        start();
        const QString card = engine_->home.filePath(QStringLiteral("the/offline"));
        locator_->locations.append(StorageLocation{QStringLiteral("sd:/the"), StorageKind::sdCard, QStringLiteral("Thẻ nhớ"), card, free});
        for (const QString& id : {QStringLiteral("e1"), QStringLiteral("e2"), QStringLiteral("e3")})
            put(id, OfflineStatus::completed, kUser, 2 * kGB / 3);
        settle();
        QTRY_COMPARE(state_->rows()->rowCount(), 5);  // the section, the group and the three episodes
        QVERIFY(state_->locationEnabled());
        QStringList statuses;
        // Collects each new text of the move once. The signal also comes for other changes, so
        // empty texts and repeats of the last one are left out.
        const QMetaObject::Connection following = connect(state_.get(), &PhoneDownloadsState::changed, this, [&] {
            if (!state_->moveStatus().isEmpty() && statuses.value(statuses.size() - 1) != state_->moveStatus())
                statuses.append(state_->moveStatus());
        });
        view_->pickAnswer = QStringLiteral("sd:/the");
        view_->answers = {true};
        state_->pickLocation();
        // pickLocation returns at once, so the loop drives the move until the log has its expected
        // length. It gives up after 100 rounds, about 2 s of real time and 100 s of virtual time.
        for (int round = 0; round < 100 && view_->log.size() < log.size(); ++round) {
            QTest::qWait(20);
            engine_->clock.advance(1s);  // the move's waits run on the virtual clock
        }
        // The lambda writes into a local list, so the connection ends before the list does.
        disconnect(following);
        QCOMPARE(view_->log, log);
        QCOMPARE(view_->pickerConfirmLabel, QStringLiteral("Lưu ở đây"));
        // The new location is kept for later downloads even when the old episodes have no room to
        // move there.
        QCOMPARE(waitForTask(engine_->scope.future(downloadSettingsProvider)).dir, card);  // saved either way
        const QList<OfflineItem> after = waitForTask(engine_->store().all());
        // Covers both rows: after a move each record must name the card's folder, and after a
        // refusal none may.
        QVERIFY(std::all_of(after.cbegin(), after.cend(), [&](const OfflineItem& item) { return (item.dirPath == card) == moved; }));
        if (moved) {
            // The count begins at 0/3 before the first episode is moved and reaches 3/3, and the
            // text is cleared when the move is over.
            QCOMPARE(statuses.value(0), QStringLiteral("Đang chuyển 0/3 tập…"));
            QVERIFY(statuses.contains(QStringLiteral("Đang chuyển 3/3 tập…")));
            QCOMPARE(state_->moveStatus(), QString());
        } else {
            QCOMPARE(view_->questions.last().message, QStringLiteral("Thẻ nhớ chỉ còn 2,5 GB, cần 2,0 GB và giữ lại 1 GB cho máy."));
            // The space check comes before the move, so a refusal never shows any progress.
            QVERIFY(statuses.isEmpty());
        }
    }

    // An unfinished episode needs room for the bytes it has, not for its whole size.
    void theRoomForAMoveCountsTheBytesDownloaded() {
        start();
        // 2 GB free lies between the sums that matter: it would hold the 1.5 GB to be moved, but
        // not together with the 1 GB kept free.
        locator_->locations.append(StorageLocation{QStringLiteral("sd:/the"), StorageKind::sdCard, QStringLiteral("Thẻ nhớ"),
                                                   engine_->home.filePath(QStringLiteral("the/offline")), 2 * kGB});
        put(QStringLiteral("e1"), OfflineStatus::completed, kUser, kGB);
        OfflineItem paused = put(QStringLiteral("e2"), OfflineStatus::paused, kUser, 4 * kGB);
        // Counted as 0.5 GB beside the finished 1 GB, 1.5 GB in all; by its whole size of 4 GB the
        // sum would be 5 GB.
        paused.downloadedBytes = kGB / 2;
        waitForTask(engine_->store().put(paused));
        settle();
        QTRY_COMPARE(state_->rows()->rowCount(), 5);  // two sections, the paused episode, the group and its episode
        view_->pickAnswer = QStringLiteral("sd:/the");
        view_->answers = {true};
        state_->pickLocation();
        // Three entries are the picker, the question about moving and the refusal. The clock needs
        // no advance here, as no move begins.
        QTRY_COMPARE(view_->log.size(), 3);
        QCOMPARE(view_->questions.first().message, QStringLiteral("Có 2 tập (1,5 GB) ở nơi lưu cũ. Tập mới sẽ tải vào Thẻ nhớ."));
        QCOMPARE(view_->questions.last().message, QStringLiteral("Thẻ nhớ chỉ còn 2,0 GB, cần 1,5 GB và giữ lại 1 GB cho máy."));
    }
};

QTEST_GUILESS_MAIN(TestPhoneDownloads)
#include "tst_phone_downloads.moc"
