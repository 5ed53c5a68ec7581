// The TV's download flow on a title of the stand-in, over the engine's scope with scripted dialogs: the
// preconditions in their order, the records that block, the picker or the no-space dialog over the saved
// location, a download queued where it was chosen and that place saved, planning again after deleting.
#include "data/catalog/catalog_repository.h"
#include "download_engine_scope.h"
#include "listed_locations.h"
#include "scripted_tv_dialogs.h"
#include "core/offline/download_settings.h"
#include "core/offline/record_helpers.h"
#include "data/downloads/downloads_bootstrap.h"
#include "data/downloads/downloads_service.h"
#include "features/downloads/tv/tv_confirm_download.h"
#include "stand_in_api.h"
#include "task_wait.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::downloads;
using namespace tavirelo::downloads::tv;
using namespace tavirelo::offline;
using namespace Qt::StringLiterals;
using test::DevServer;
using test::waitForTask;

namespace {

// The id every signed-in test uses, both for the user handed to the engine and as the owner of
// that user's own records, so a record owned by any other id counts as another account's.
const QString kUser = QString::fromLatin1(DevServer::vipUserId);

// Signed in with VIP, which gets past both account checks; the optional matches the provider's
// type, where nullopt means signed out.
std::optional<DownloadsUser> vipUser() { return DownloadsUser{kUser, true, false}; }

}  // namespace

// The catalogue is loaded once and only read afterwards. Each test builds its own Stand, so
// records, the saved location and the dialog log do not carry over from one test or data row to
// the next.
class TestTvConfirmDownload : public QObject {
    Q_OBJECT

    test::StandInApi stand_;
    // Declared before the database because members are destroyed in reverse order: the database
    // object goes first, then the directory holding its file.
    QTemporaryDir catalogueHome_;
    std::unique_ptr<db::AppDatabase> catalogueDb_;
    MovieDetail title_;
    Episode episode_;
    EpisodeSource file_;  // 3 GiB
    EpisodeSource hls_;

    // The engine with the listed locations, the internal one saved as the default; the queue made and held
    // off the network, so that what is queued stays queued.
    struct Stand {
        // Must stay above the engine: members are initialised in declaration order, and the
        // engine's overrides take a copy of this pointer.
        std::shared_ptr<test::ListedLocations> locator = std::make_shared<test::ListedLocations>();
        test::DownloadEngineScope engine;
        test::ScriptedTvDialogs dialogs;

        // The engine gets the locator as a pointer to const, yet it is the same object, so a test
        // can still change the listed locations or their free space through the member after
        // construction.
        Stand(std::optional<DownloadsUser> user, bool offlineEnabled = true)
            : engine({downloadsUserProvider.overrideWithValue(user),
                      downloadsFeaturesProvider.overrideWithValue(DownloadsFeatures{offlineEnabled, false}),
                      storageLocatorProvider.overrideWithValue(std::shared_ptr<const StorageLocator>(locator))}) {
            engine.network.kind = NetworkKind::none;
        }
        // Lies under the engine's home directory; the tests compare it with the folder of a record
        // queued on the stick.
        QString usb() const { return engine.home.filePath(u"usb/offline"_s); }
        // Replaces the whole list, adding the USB stick only when its free space is given. The 3
        // GiB file needs 4 GiB free, as one gigabyte is kept back, so 5 and 40 GiB fit while 2 GiB
        // does not.
        void listLocations(qint64 tvFree, std::optional<qint64> usbFree = std::nullopt) {
            locator->locations = {StorageLocation{u"internal"_s, StorageKind::internal, u"Bộ nhớ trong"_s, engine.folder(), tvFree}};
            if (usbFree) locator->locations.append(StorageLocation{u"sd:/usb"_s, StorageKind::sdCard, u"USB"_s, usb(), usbFree});
            // Waited for, so that the default is already saved when the flow starts and looks for
            // it.
            waitForTask(engine.scope.notifier(downloadSettingsProvider)->setLocation(engine.folder(), u"internal"_s));
        }
    };

    // Runs the whole flow to its outcome. The scripted dialogs answer at once from the stand's
    // callbacks, and a picker without a callback counts as dismissed.
    TvDownloadOutcome run(Stand& stand, const EpisodeSource& source) {
        return waitForTask(showTvConfirmDownload(stand.dialogs, stand.engine.scope, episode_, title_, source, u"1080p"_s));
    }

private slots:
    // Order matters: the server must be up before the catalogue asks it for titles, and both
    // sources are checked here because the tests depend on one being a file and the other HLS.
    void initTestCase() {
        QVERIFY2(stand_.server.isRunning(), qPrintable(stand_.server.errorString()));
        catalogueDb_ = std::make_unique<db::AppDatabase>([this] { return catalogueHome_.filePath(u"c.sqlite"_s); });
        CatalogRepository catalogue(stand_.api, *catalogueDb_);
        title_ = waitForTask(catalogue.movie(u"dai-ngu-hai-duong"_s));
        episode_ = title_.episodes.first();
        file_ = episode_.sources.first();
        // An HLS source would end each later test at the unavailable outcome, before any record,
        // location or dialog is looked at.
        QVERIFY(!file_.isHls());
        // Overrides whatever size the catalogue gave, so the free-space figures in the tests hold
        // whatever that data says.
        file_.sizeBytes = 3 * kGiB;
        const MovieDetail hlsOnly = waitForTask(catalogue.movie(u"gia-thien"_s));
        hls_ = hlsOnly.episodes.first().sources.first();
        QVERIFY(hls_.isHls());
    }

    // Downloads off, or an HLS source, before anyone is asked to sign in.
    void preconditions_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("vip");
        QTest::addColumn<bool>("offlineEnabled");
        QTest::addColumn<bool>("hls");
        QTest::addColumn<TvDownloadOutcome>("outcome");
        // Signed out as well, so a flow that checked the account first would answer needsSignIn
        // here; the next row does the same for the switch.
        QTest::newRow("HLS, signed out") << false << false << true << true << TvDownloadOutcome::unavailable;
        QTest::newRow("switched off, signed out") << false << false << false << false << TvDownloadOutcome::unavailable;
        QTest::newRow("signed out") << false << false << true << false << TvDownloadOutcome::needsSignIn;
        QTest::newRow("no VIP") << true << false << true << false << TvDownloadOutcome::needsVip;
    }
    void preconditions() {
        QFETCH(bool, signedIn);
        QFETCH(bool, vip);
        QFETCH(bool, offlineEnabled);
        QFETCH(bool, hls);
        QFETCH(TvDownloadOutcome, outcome);
        // The VIP flag is only read when signed in; a signed-out row passes no user at all.
        Stand stand(signedIn ? std::optional(DownloadsUser{kUser, vip, false}) : std::nullopt, offlineEnabled);
        // Ample room, so lack of space cannot be what stops the flow.
        stand.listLocations(40 * kGiB);
        QCOMPARE(run(stand, hls ? hls_ : file_), outcome);
        // A failed precondition is reported through the outcome alone; neither dialog may have
        // been opened.
        QVERIFY(stand.dialogs.log.isEmpty());
    }

    // Only the account's own record that has not failed blocks; otherwise the picker shows (here dismissed).
    void existingRecords_data() {
        QTest::addColumn<OfflineStatus>("status");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<TvDownloadOutcome>("outcome");
        // Paused is not finished, but it has not failed either, so it still blocks a second
        // download.
        QTest::newRow("own, paused") << OfflineStatus::paused << kUser << TvDownloadOutcome::alreadyDownloaded;
        QTest::newRow("own, failed") << OfflineStatus::failed << kUser << TvDownloadOutcome::cancelled;
        // Completed would block if it were the user's own; only the owner makes the difference.
        QTest::newRow("another account's, completed") << OfflineStatus::completed << u"u-khac"_s << TvDownloadOutcome::cancelled;
    }
    void existingRecords() {
        QFETCH(OfflineStatus, status);
        QFETCH(QString, owner);
        QFETCH(TvDownloadOutcome, outcome);
        Stand stand(vipUser());
        stand.listLocations(40 * kGiB);
        OfflineItem existing = test::engineRecord(episode_.id, status, owner, stand.engine.folder());
        // The record has to match the source being asked for as well as the episode, or it would
        // not test the blocking rule.
        existing.sourceId = file_.id;
        waitForTask(stand.engine.store().put(existing));
        QCOMPARE(run(stand, file_), outcome);
        // The log tells a dismissed picker from a cancel without any dialog, since both end as
        // cancelled.
        QCOMPARE(stand.dialogs.log, outcome == TvDownloadOutcome::cancelled ? QStringList{u"pick"_s} : QStringList());
    }

    // Leaves out listLocations, so nothing is offered and no default is saved. The user is a VIP
    // and the source a file, so the preconditions are not the cause.
    void noLocationCancelsWithoutADialog() {
        Stand stand(vipUser());
        QCOMPARE(run(stand, file_), TvDownloadOutcome::cancelled);
        QVERIFY(stand.dialogs.log.isEmpty());
    }

    void thePickerQueuesWhereChosen() {
        Stand stand(vipUser());
        stand.listLocations(5 * kGiB, 40 * kGiB);
        // The answer is a location id, which has to lead back to the matching plan.
        stand.dialogs.onPick = [](const TvConfirmDownloadModel&) { return u"internal"_s; };
        QCOMPARE(run(stand, file_), TvDownloadOutcome::queued);
        const TvConfirmDownloadModel& picker = stand.dialogs.pickers.first();
        QCOMPARE(picker.episodeLabel, tvEpisodeLabel(episode_));
        QCOMPARE(picker.needBytes, 3 * kGiB);
        QCOMPARE(picker.plans.size(), 2);
        // With 5 GiB free it has far less room than the stick's 40 GiB, yet being saved and large
        // enough comes before having the most room.
        QCOMPARE(picker.preferred->location.id, u"internal"_s);  // the saved one fits
        QVERIFY2(picker.subtitle.startsWith(title_.card.title + u" · "_s), qPrintable(picker.subtitle));
        // The quality is the label handed over by run. Two locations ask the user to choose; with
        // a single one the line ends differently, as the last test shows.
        QVERIFY2(picker.subtitle.endsWith(u" · 1080p · Chọn nơi lưu:"_s), qPrintable(picker.subtitle));
        const QList<OfflineItem> queued = waitForTask(stand.engine.store().all());
        QCOMPARE(queued.size(), 1);
        // Still queued because the network kind is none, so the queue cannot start it.
        QCOMPARE(queued.first().status, OfflineStatus::queued);
        QCOMPARE(queued.first().dirPath, stand.engine.folder());
        QCOMPARE(ownerOf(queued.first()), kUser);
    }

    // The saved location is full and a USB stick has room: the no-space dialog, not the picker.
    void theSavedLocationFull_data() {
        QTest::addColumn<QString>("choose");
        QTest::addColumn<TvDownloadOutcome>("outcome");
        // Only the opening words of the option's label, enough for the scripted dialog to find it
        // among those offered.
        QTest::newRow("another location") << u"Lưu vào"_s << TvDownloadOutcome::queued;
        QTest::newRow("watch online") << u"Xem online"_s << TvDownloadOutcome::watchOnline;
        QTest::newRow("dismissed") << QString() << TvDownloadOutcome::cancelled;
    }
    void theSavedLocationFull() {
        QFETCH(QString, choose);
        QFETCH(TvDownloadOutcome, outcome);
        Stand stand(vipUser());
        stand.listLocations(2 * kGiB, 40 * kGiB);
        stand.dialogs.onNoSpace = [&](const TvNoSpaceModel&) { return choose; };
        QCOMPARE(run(stand, file_), outcome);
        QCOMPARE(stand.dialogs.log, QStringList{u"no-space "_s + tvEpisodeLabel(episode_)});
        // Exactly two options: the store holds no watched episodes here, so no deletion is
        // offered.
        QCOMPARE(test::ScriptedTvDialogs::labelsOf(stand.dialogs.noSpaces.first()),
                 (QStringList{u"Lưu vào ổ USB / thẻ nhớ (còn 40,0 GB)"_s, u"Xem online, không tải"_s}));
        const QList<OfflineItem> records = waitForTask(stand.engine.store().all());
        const DownloadSettings saved = waitForTask(stand.engine.scope.future(downloadSettingsProvider));
        // Watching online or dismissing must leave no trace: no record, and the saved location as
        // it was.
        if (outcome != TvDownloadOutcome::queued) {
            QVERIFY(records.isEmpty());
            QCOMPARE(saved.storageId, u"internal"_s);
            return;
        }
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().dirPath, stand.usb());
        // Choosing the stick also makes it the new default, folder and id together.
        QCOMPARE(saved.dir, stand.usb());
        QCOMPARE(saved.storageId, u"sd:/usb"_s);
    }

    // Deleting the watched episodes plans again: the location now has room, so the picker shows.
    void deletingWatchedEpisodesPlansAgain() {
        // With 2 GiB free the 3 GiB file is 2 GiB short of the 4 it needs. Deleting the one 3 GiB
        // episode lifts the space to 5 GiB, so the second plan fits.
        Stand stand(vipUser());
        stand.listLocations(2 * kGiB);
        OfflineItem mine = test::engineRecord(u"cu"_s, OfflineStatus::completed, kUser, stand.engine.folder());
        // Same folder, size and progress as the first record; only the owner differs, so it must
        // be neither offered nor deleted.
        OfflineItem theirs = test::engineRecord(u"cua-ho"_s, OfflineStatus::completed, u"u-khac"_s, stand.engine.folder());
        for (OfflineItem* record : {&mine, &theirs}) {
            record->sizeBytes = 3 * kGiB;
            // 1400 of 1440 seconds, about 97 percent, counts as watched.
            record->meta.insert(kPositionSecKey, 1400);
            record->meta.insert(kDurationSecKey, 1440);
            waitForTask(stand.engine.store().put(*record));
        }
        // The locator reports fixed numbers, so the space won has to be entered by hand, before
        // the flow plans again.
        stand.dialogs.onNoSpace = [&](const TvNoSpaceModel&) {
            stand.locator->locations.first().freeBytes = 5 * kGiB;  // what the deletion gives back
            return u"Xóa 1 tập đã xem"_s;
        };
        stand.dialogs.onPick = [](const TvConfirmDownloadModel&) { return u"internal"_s; };
        QCOMPARE(run(stand, file_), TvDownloadOutcome::queued);
        QCOMPARE(stand.dialogs.log, (QStringList{u"no-space "_s + tvEpisodeLabel(episode_), u"pick"_s}));
        QCOMPARE(test::episodeIdsOf(stand.dialogs.noSpaces.first().watched), QStringList{u"cu"_s});  // the account's only
        QVERIFY(stand.dialogs.pickers.first().subtitle.endsWith(u" · Nơi lưu:"_s));
        // The watched episode is gone, the other account's remains and the new one has joined it.
        QCOMPARE(test::episodeIdsOf(waitForTask(stand.engine.store().all())), (QStringList{u"cua-ho"_s, episode_.id}));
    }
};

QTEST_GUILESS_MAIN(TestTvConfirmDownload)
#include "tst_tv_confirm_download.moc"
