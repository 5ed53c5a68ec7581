// The confirm-download sheet and its flow, on titles and episodes of the stand-in: the gates in their order,
// the location asked for once, the episode states, the variant chips, the space estimate, the one submit and
// the location saved only when changed; the storage picker's line and the VIP invite.
#include "data/catalog/catalog_repository.h"
#include "download_engine_scope.h"
#include "fake_downloads_view.h"
#include "listed_locations.h"
#include "core/offline/record_helpers.h"
#include "core/offline/win_download_folder.h"
#include "data/downloads/downloads_bootstrap.h"
#include "features/downloads/confirm_download_flow.h"
#include "stand_in_api.h"
#include "task_wait.h"

#include <QCoro/QCoroSignal>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::downloads;
using namespace tavirelo::offline;
using test::DevServer;
using test::waitForTask;

namespace {

const QString kUser = QString::fromLatin1(DevServer::vipUserId);
constexpr qint64 kGB = qint64(1) << 30;

// Marks each place as internal storage, the memory card too; an empty `free` means the space could
// not be read.
StorageLocation place(const QString& id, const QString& name, const QString& path, std::optional<qint64> free) {
    return StorageLocation{id, StorageKind::internal, name, path, free};
}


// value(0) gives a default source when the episode has none, so the record then gets that source's
// id instead of failing on an empty list.
OfflineItem recordOf(const Episode& episode, OfflineStatus status, const QString& owner = kUser) {
    OfflineItem item = test::engineRecord(episode.id, status, owner);
    item.sourceId = episode.sources.value(0).id;
    return item;
}

// Holds a call until the test opens it.
class Gate : public QObject {
    Q_OBJECT
signals:
    // The signal is not remembered: emitted before the call awaits it, it is lost and the call
    // waits on. Make sure the call has arrived first.
    void opened();
};

}  // namespace

// The titles are fetched once and then only read or copied by the cases. Sheet cases build the
// model straight from inputs() and need no engine; flow cases create their own engine scope and
// fake view, so no queue or setting carries over from one to the next.
class TestConfirmDownload : public QObject {
    Q_OBJECT

    test::StandInApi stand_;
    // Declared before the database, so the database is destroyed first and its folder is removed
    // after that.
    QTemporaryDir catalogueHome_;
    std::unique_ptr<db::AppDatabase> catalogueDb_;
    MovieDetail files_;  // one episode: an HDR and an SDR file
    MovieDetail hlsOnly_;
    MovieDetail uhd_;    // one 4K HDR file

    // The common starting point: Wi-Fi, the internal place chosen with 20 GB free, a card with 50
    // GB. The title stays `files_` even when the episodes come from other titles, which lets one
    // sheet mix episodes with different sources.
    ConfirmDownloadInputs inputs(QList<Episode> episodes, QList<OfflineItem> own = {}) {
        ConfirmDownloadInputs made;
        made.detail = files_;
        made.episodes = std::move(episodes);
        made.locations = {place(QStringLiteral("internal"), QStringLiteral("Bộ nhớ trong"), QStringLiteral("/may/offline"), 20 * kGB),
                          place(QStringLiteral("sd:/the"), QStringLiteral("Thẻ nhớ"), QStringLiteral("/the/offline"), 50 * kGB)};
        made.initialLocationId = QStringLiteral("internal");
        made.network = NetworkKind::wifi;
        made.ownRecords = own;
        // The user's own records are also part of the full list; a case about another account
        // replaces the full list afterwards.
        made.allRecords = own;
        made.userId = kUser;
        return made;
    }

    // Rows without a status are skipped, so an index into the result counts episodes and not sheet
    // rows.
    static QStringList statuses(const ConfirmDownloadSheetModel& sheet) {
        QStringList found;
        for (const QVariant& row : sheet.rows())
            if (row.toMap().contains(QStringLiteral("status"))) found.append(row.toMap().value(QStringLiteral("status")).toString());
        return found;
    }

private slots:
    // Qt Test runs none of the cases when this fails, so they can rely on the titles being loaded.
    void initTestCase() {
        QVERIFY2(stand_.server.isRunning(), qPrintable(stand_.server.errorString()));
        // The path is given as a callback, which captures `this` and reads the temporary folder
        // when it is called.
        catalogueDb_ = std::make_unique<db::AppDatabase>([this] { return catalogueHome_.filePath(QStringLiteral("c.sqlite")); });
        CatalogRepository catalogue(stand_.api, *catalogueDb_);
        files_ = waitForTask(catalogue.movie(QStringLiteral("dai-ngu-hai-duong")));
        hlsOnly_ = waitForTask(catalogue.movie(QStringLiteral("gia-thien")));
        uhd_ = waitForTask(catalogue.movie(QStringLiteral("ten-cau-la-gi")));
        // These sizes guard the first() and at(1) calls in the cases, which would otherwise assert
        // on a list that is too short.
        QCOMPARE(files_.episodes.size(), 1);
        QVERIFY(hlsOnly_.episodes.size() > 2);
    }

    // Three episodes, one pick: the HLS-only one cannot be downloaded and the 4K one is already
    // stored, so 3 − 1 − 1 = 1.
    void episodeStatesAndTheFooter() {
        ConfirmDownloadSheetModel sheet(inputs({files_.episodes.first(), hlsOnly_.episodes.at(1), uhd_.episodes.first()},
                                               {recordOf(uhd_.episodes.first(), OfflineStatus::completed)}),
                                        {});
        QCOMPARE(statuses(sheet).at(1), QStringLiteral("Chưa tải được"));  // HLS only
        QCOMPARE(statuses(sheet).at(2), QStringLiteral("Đã tải"));
        QCOMPARE(sheet.pickCount(), 1);
        QCOMPARE(sheet.picks().first().episode.id, files_.episodes.first().id);
        sheet.toggle(hlsOnly_.episodes.at(1).id);  // a disabled row ignores taps
        QCOMPARE(sheet.pickCount(), 1);
        // Toggling a picked row takes it out again, which brings the count from 1 to 0.
        sheet.toggle(files_.episodes.first().id);
        QCOMPARE(sheet.pickCount(), 0);
    }

    void aVariantSomeEpisodesLackAndAutomaticAgain() {
        ConfirmDownloadSheetModel sheet(inputs({files_.episodes.first(), uhd_.episodes.first()}), {});
        const QVariantList chips = sheet.variantChips();
        // At least the automatic chip and two variants, because the first title alone has both an
        // HDR and an SDR file.
        QVERIFY(chips.size() >= 3);
        QCOMPARE(chips.first().toMap().value(QStringLiteral("label")).toString(), QStringLiteral("Tự động"));
        QVERIFY(chips.first().toMap().value(QStringLiteral("selected")).toBool());
        QCOMPARE(sheet.pickCount(), 2);
        // Kept to show two things: that the estimate follows the variant, and that going back to
        // automatic restores it exactly.
        const QString before = sheet.needText();
        // Starts at -1, the value that chooseVariant() takes for automatic, so a search without a
        // match is caught below before it could pass as a variant.
        int sdr = -1;
        for (int i = 1; i < chips.size(); ++i)
            if (chips.at(i).toMap().value(QStringLiteral("label")).toString().contains(QStringLiteral("SDR"), Qt::CaseInsensitive) ||
                chips.at(i).toMap().value(QStringLiteral("label")).toString().contains(QStringLiteral("1080")))
                sdr = i - 1;
        QVERIFY2(sdr >= 0, qPrintable(QVariant(chips).toString()));
        sheet.chooseVariant(sdr);
        // The second episode has just one 4K HDR file, so it drops out of the picks and the count
        // goes from 2 to 1.
        QCOMPARE(statuses(sheet).at(1), QStringLiteral("Không có bản này"));
        QCOMPARE(sheet.pickCount(), 1);
        QVERIFY(sheet.needText() != before);
        // -1 goes back to automatic, where each episode uses a source of its own and both count
        // again.
        sheet.chooseVariant(-1);
        QCOMPARE(sheet.pickCount(), 2);
        QCOMPARE(sheet.needText(), before);
    }

    // A paused record still belongs to the queue: its row reads as downloading and cannot be
    // picked, and with no picks both the message and the buttons refuse.
    void everythingQueuedAlreadyBlocksTheButtons() {
        ConfirmDownloadSheetModel sheet(inputs({files_.episodes.first()}, {recordOf(files_.episodes.first(), OfflineStatus::paused)}), {});
        QCOMPARE(statuses(sheet), QStringList{QStringLiteral("Đang tải")});
        QCOMPARE(sheet.verdictMessage(), QStringLiteral("Chọn ít nhất một tập để tải."));
        QVERIFY(!sheet.buttonsEnabled());
    }

    void unknownSizesCountThreeGigabytes() {
        // A copy, so zeroing the sizes leaves the shared title intact for later cases. Size 0
        // stands for unknown and is shown as "?".
        Episode sizeless = files_.episodes.first();
        for (EpisodeSource& source : sizeless.sources) source.sizeBytes = 0;
        ConfirmDownloadSheetModel sheet(inputs({sizeless}), {});
        QCOMPARE(statuses(sheet), QStringList{QStringLiteral("?")});
        // 20 GB free, nothing needed, 1 GB kept: 19 GB hold 6 episodes of 3 GB.
        QCOMPARE(sheet.verdictMessage(), QStringLiteral("Đủ chỗ. Tải xong vẫn đủ thêm khoảng 6 tập."));
    }

    void otherAccountsQueuedRecordsCountAsPending() {
        // Belongs to another account and to an episode that is not on the sheet, so only the space
        // sum can be affected, not the row.
        OfflineItem theirs = recordOf(hlsOnly_.episodes.at(0), OfflineStatus::queued, QStringLiteral("u-khac"));
        // The same folder as the internal place that inputs() chooses, so the pending bytes belong
        // to the place being judged.
        theirs.dirPath = QStringLiteral("/may/offline");
        theirs.sizeBytes = 10 * kGB;
        ConfirmDownloadInputs given = inputs({files_.episodes.first()});
        // Goes into the full list only. The user's own list stays empty, so the offered episode
        // can still be picked.
        given.allRecords = {theirs};
        ConfirmDownloadSheetModel sheet(given, {});
        QVERIFY2(sheet.verdictMessage().endsWith(QStringLiteral(" Đã trừ 10,0 GB của các tập đang chờ tải.")),
                 qPrintable(sheet.verdictMessage()));
    }

    void networkNotesAndButtons_data() {
        QTest::addColumn<NetworkKind>("network");
        QTest::addColumn<bool>("wifiOnly");
        // The start of the main button's label. The mobile-data label goes on with an amount of
        // data, so the whole text is not fixed here.
        QTest::addColumn<QString>("big");
        // Whether a second button is offered at all; its text is not compared.
        QTest::addColumn<bool>("outline");
        QTest::addColumn<QString>("icon");
        // A network of unknown kind is not taken for Wi-Fi: with Wi-Fi only set, the main button
        // waits and the second button appears.
        QTest::newRow("unknown network, Wi-Fi only") << NetworkKind::other << true << QStringLiteral("Tải khi có Wi-Fi") << true << QStringLiteral("signal");
        QTest::newRow("cellular allowed") << NetworkKind::cellular << false << QStringLiteral("Tải ngay bằng dữ liệu di động (tốn ") << false << QStringLiteral("signal");
        QTest::newRow("offline") << NetworkKind::none << false << QStringLiteral("Tải khi có mạng") << false << QStringLiteral("wifiOff");
        // Wired downloads start at once even with Wi-Fi only set, and there is no note icon.
        QTest::newRow("wired") << NetworkKind::ethernet << true << QStringLiteral("Tải ngay") << false << QString();
    }
    void networkNotesAndButtons() {
        QFETCH(NetworkKind, network);
        QFETCH(bool, wifiOnly);
        QFETCH(QString, big);
        QFETCH(bool, outline);
        QFETCH(QString, icon);
        ConfirmDownloadInputs given = inputs({files_.episodes.first()});
        given.network = network;
        given.wifiOnly = wifiOnly;
        ConfirmDownloadSheetModel sheet(given, {});
        QVERIFY2(sheet.bigLabel().startsWith(big), qPrintable(sheet.bigLabel()));
        QCOMPARE(!sheet.outlineLabel().isEmpty(), outline);
        QCOMPARE(sheet.noteIcon(), icon);
    }

    void oneSubmitQueuesOnceAndSavesOnlyAnotherLocation() {
        int enqueued = 0;
        QStringList saved;
        bool cellular = false;
        Gate gate;
        // A coroutine lambda reaches its captures through the closure object, so the closures must
        // still exist when the gate opens. Both models share these actions and therefore the
        // counters.
        ConfirmDownloadActions actions{
            .saveLocation = [&](QString folder, QString id) -> QCoro::Task<> {
                saved << id + QLatin1Char(' ') + folder;
                co_return;
            },
            .enqueue = [&](QString, MovieDetail, QList<DownloadPick> picks, QString, bool allowCellular) -> QCoro::Task<int> {
                // Counted before the wait, so the test can tell that queueing has begun while the
                // sheet is still busy.
                ++enqueued;
                cellular = allowCellular;
                co_await qCoro(&gate, &Gate::opened);
                co_return int(picks.size());
            }};
        ConfirmDownloadSheetModel initial(inputs({files_.episodes.first()}), actions);
        QSignalSpy finished(&initial, &ConfirmDownloadSheetModel::finished);
        initial.submitBig();
        initial.submitBig();  // busy: ignored
        QVERIFY(!initial.buttonsEnabled());
        // Waiting for the count also proves that the call has reached the gate, since nothing
        // suspends between the two; only then is the signal sure to be heard.
        QTRY_COMPARE(enqueued, 1);
        emit gate.opened();
        QTRY_COMPARE(finished.size(), 1);
        // The sheet passes on the number the queueing returned, here the size of the pick list, 1.
        QCOMPARE(finished.first().first().toInt(), 1);
        QCOMPARE(enqueued, 1);
        // The chosen place is still the initial one, so there is nothing to save.
        QVERIFY(saved.isEmpty());

        ConfirmDownloadInputs metered = inputs({files_.episodes.first()});
        metered.network = NetworkKind::cellular;
        ConfirmDownloadSheetModel other(metered, actions);
        QSignalSpy done(&other, &ConfirmDownloadSheetModel::finished);
        // Differs from the initial place, so this submit has to save it, once.
        other.chooseLocation(QStringLiteral("sd:/the"));
        QCOMPARE(other.freeText(), QStringLiteral("Đang trống 50,0 GB"));
        other.submitOutline();
        // The counter runs on from the first sheet: 1 + 1 = 2.
        QTRY_COMPARE(enqueued, 2);
        emit gate.opened();
        QTRY_COMPARE(done.size(), 1);
        QCOMPARE(saved, QStringList{QStringLiteral("sd:/the /the/offline")});
        // On mobile data it is the second button that lets the download use it; the flag arrives
        // as the last argument of the queueing call.
        QVERIFY(cellular);
    }

    void aFailedQueueingKeepsTheSheetOpen() {
        // The save action can stay empty because the place does not change, so it is not called.
        ConfirmDownloadSheetModel sheet(inputs({files_.episodes.first()}),
                                        {.saveLocation = {},
                                         .enqueue = [](QString, MovieDetail, QList<DownloadPick>, QString, bool) -> QCoro::Task<int> {
                                             throw Exception(QStringLiteral("hỏng"));
                                             // Never reached, but it makes the lambda a coroutine.
                                             // Without it the exception would leave the call
                                             // itself instead of travelling in the task.
                                             co_return 0;
                                         }});
        sheet.submitBig();
        QTRY_VERIFY(!sheet.busy());
        QCOMPARE(sheet.error(), ConfirmDownloadSheetModel::kQueueFailed);
        // The user can try again: the error is shown while the pick and the buttons stay usable.
        QVERIFY(sheet.buttonsEnabled());
    }

    void pickerLines_data() {
        QTest::addColumn<std::optional<qint64>>("free");
        QTest::addColumn<QString>("line");
        // Episodes are counted whole, at 3 GB each: 20 GB gives 6, and 1 GB gives 0.
        QTest::newRow("20 GB") << std::optional<qint64>(20 * kGB) << QStringLiteral("Còn 20,0 GB · đủ khoảng 6 tập");
        QTest::newRow("1 GB") << std::optional<qint64>(kGB) << QStringLiteral("Còn 1,0 GB · đủ khoảng 0 tập");
        // Below one GB the amount changes to MB: half of 1024 is 512. The episode count stops at
        // 0.
        QTest::newRow("less") << std::optional<qint64>(kGB / 2) << QStringLiteral("Còn 512 MB · đủ khoảng 0 tập");
        // Unknown space has a line of its own and is not shown as 0.
        QTest::newRow("unknown") << std::optional<qint64>() << QStringLiteral("Không đọc được chỗ trống");
    }
    void pickerLines() {
        QFETCH(std::optional<qint64>, free);
        QFETCH(QString, line);
        QCOMPARE(storagePickerLine(place(QStringLiteral("internal"), QStringLiteral("Bộ nhớ trong"), QStringLiteral("/x"), free)), line);
    }

    // The saved folder is not among the listed places, so it is added as a second one with the
    // free space passed in, and can then be found again by its path and id.
    void theSavedWindowsFolderIsALocationOfItsOwn() {
        const QList<StorageLocation> listed{place(QStringLiteral("internal"), QStringLiteral("Bộ nhớ trong"), QStringLiteral("/may/offline"), 5 * kGB)};
        DownloadSettings settings;
        settings.dir = QStringLiteral("D:\\Phim");
        settings.storageId = kWinFolderStorageId;
        const QList<StorageLocation> shown = downloadLocations(listed, settings, 40 * kGB);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(pickLocation(shown, settings.dir, settings.storageId)->path, QStringLiteral("D:\\Phim"));
        // Without a saved folder the list comes back unchanged.
        QCOMPARE(downloadLocations(listed, DownloadSettings(), std::nullopt), listed);
    }

    // The flow's gates, in their order, over the engine's scope.
    void flowGates_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("offlineEnabled");
        QTest::addColumn<bool>("vip");
        QTest::addColumn<bool>("payments");
        QTest::addColumn<bool>("answer");
        // The whole expected log, so a row also proves that no later gate, picker or sheet was
        // reached.
        QTest::addColumn<QStringList>("log");
        // VIP and the feature are both on, so the missing sign-in alone can stop this one.
        QTest::newRow("signed out") << false << true << true << false << false << QStringList{QStringLiteral("push /dang-nhap")};
        // This user has no VIP either, yet only the switched-off message is logged, which fixes
        // that gate before the VIP one.
        QTest::newRow("switched off") << true << false << false << false << false
                                      << QStringList{QStringLiteral("confirm Tải offline đang tạm tắt")};
        QTest::newRow("no VIP, payments on") << true << true << false << true << true
                                             << QStringList{QStringLiteral("confirm Cần VIP để tải phim"), QStringLiteral("push /mua-vip")};
        // Agreeing leads nowhere here: with payments off the answer only closes the message, and
        // no purchase page is pushed.
        QTest::newRow("no VIP, payments off") << true << true << false << false << true
                                              << QStringList{QStringLiteral("confirm Cần VIP để tải phim")};
    }
    void flowGates() {
        QFETCH(bool, signedIn);
        QFETCH(bool, offlineEnabled);
        QFETCH(bool, vip);
        QFETCH(bool, payments);
        QFETCH(bool, answer);
        QFETCH(QStringList, log);
        const std::optional<DownloadsUser> user =
            signedIn ? std::optional(DownloadsUser{kUser, vip, false}) : std::nullopt;
        test::DownloadEngineScope engine({downloadsUserProvider.overrideWithValue(user),
                                          downloadsFeaturesProvider.overrideWithValue(DownloadsFeatures{offlineEnabled, payments})});
        test::FakeDownloadsView view;
        // Answers one question; the fake view dismisses any further one.
        view.answers = {answer};
        // No gate lets the flow through, whatever the answer, so the result is false in each row.
        QVERIFY(!waitForTask(showConfirmDownload(view, engine.scope, files_, files_.episodes)));
        QCOMPARE(view.log, log);
        // Only a row that passes the first two gates and lacks VIP has an invite. The guard keeps
        // first() off an empty list in the signed-out row.
        if (!vip && signedIn && offlineEnabled) {
            const DownloadsQuestion invite = view.questions.first();
            QCOMPARE(invite.confirmLabel, payments ? QStringLiteral("Mua VIP") : QStringLiteral("Đã hiểu"));
            QCOMPARE(invite.cancelLabel, payments ? QStringLiteral("Để sau") : QStringLiteral("Đóng"));
            QCOMPARE(invite.message, payments ? kVipInviteMessage : kVipInviteMessage + QStringLiteral(" Mua VIP trong app sắp mở."));
        }
    }

    void flowSavesTheOnlyLocationAndQueues() {
        auto locator = std::make_shared<test::ListedLocations>();
        // The override shares the locator by pointer, so places filled in below are still seen.
        // They cannot be set earlier, because their path comes from the engine's folder.
        test::DownloadEngineScope engine({downloadsUserProvider.overrideWithValue(std::optional(DownloadsUser{kUser, true, false})),
                                          storageLocatorProvider.overrideWithValue(std::shared_ptr<const StorageLocator>(locator))});
        engine.network.kind = NetworkKind::none;  // queued, never downloaded here
        locator->locations = {place(QStringLiteral("internal"), QStringLiteral("Bộ nhớ trong"), engine.folder(), 30 * kGB)};
        test::FakeDownloadsView view;
        // A failed comparison here leaves the lambda only. The sheet is then not submitted and
        // closes without a count, so the flow's own check below fails too.
        view.onSheet = [](ConfirmDownloadSheetModel& sheet) {
            QCOMPARE(sheet.bigLabel(), QStringLiteral("Tải khi có Wi-Fi"));
            sheet.submitBig();
        };
        QVERIFY(waitForTask(showConfirmDownload(view, engine.scope, files_, files_.episodes)));
        // With a single place there is nothing to ask: it is saved without showing the picker.
        QCOMPARE(view.entries(QStringLiteral("pick")).size(), 0);
        QCOMPARE(view.entries(QStringLiteral("snack ")),
                 QStringList{QStringLiteral("Đã thêm 1 tập vào hàng đợi tải | Xem → /da-tai")});
        // Read back through the provider, which shows that the flow stored the place and did not
        // just use it for this download.
        const DownloadSettings saved = waitForTask(engine.scope.future(downloadSettingsProvider));
        QCOMPARE(saved.dir, engine.folder());
        QCOMPARE(saved.storageId, QStringLiteral("internal"));
        const QList<OfflineItem> queued = waitForTask(engine.store().all());
        QCOMPARE(queued.size(), 1);
        QCOMPARE(queued.first().episodeId, files_.episodes.first().id);
        // The store holds records of all accounts, so the owner has to be written into the record
        // for the user to find it again.
        QCOMPARE(ownerOf(queued.first()), kUser);
    }

    // No picker answer is set, so the fake view dismisses it. The log must then hold just the
    // picker: no sheet follows, and no place is saved, so the next attempt can ask again.
    void flowAsksWhereWithTwoLocationsAndStopsWhenDismissed() {
        auto locator = std::make_shared<test::ListedLocations>();
        test::DownloadEngineScope engine({downloadsUserProvider.overrideWithValue(std::optional(DownloadsUser{kUser, true, false})),
                                          storageLocatorProvider.overrideWithValue(std::shared_ptr<const StorageLocator>(locator))});
        locator->locations = {place(QStringLiteral("internal"), QStringLiteral("Bộ nhớ trong"), engine.folder(), 30 * kGB),
                              place(QStringLiteral("sd:/the"), QStringLiteral("Thẻ nhớ"), engine.folder() + QStringLiteral("-the"), kGB)};
        test::FakeDownloadsView view;
        QVERIFY(!waitForTask(showConfirmDownload(view, engine.scope, files_, files_.episodes)));
        QCOMPARE(view.log, QStringList{QStringLiteral("pick")});
        QCOMPARE(view.pickerConfirmLabel, QStringLiteral("Lưu ở đây và tải"));
        QVERIFY(!waitForTask(engine.scope.future(downloadSettingsProvider)).hasLocation());
    }
};

// The sheet is tested as a plain model without a window, so a core application is enough; its
// event loop drives the awaited tasks.
QTEST_GUILESS_MAIN(TestConfirmDownload)
#include "tst_confirm_download.moc"
