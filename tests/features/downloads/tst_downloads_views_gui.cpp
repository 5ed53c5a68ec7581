// Screenshots at 400 px: the phone downloads page (with downloads, and empty), the offline player's page opened
// from it, the confirm-download sheet, the storage picker and the VIP invite.
#include "download_engine_scope.h"
#include "listed_locations.h"
#include "offline_player_page_stand.h"
#include "data/downloads/downloads_bootstrap.h"
#include "features/downloads/confirm_download_flow.h"
#include "features/downloads/qml_downloads_view.h"
#include "screenshot.h"
#include "snippet_view.h"
#include "task_wait.h"
#include "toolkit/async/detached.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::downloads;
using namespace tavirelo::offline;
using namespace std::chrono_literals;
using test::waitForTask;

namespace {

// Owner of the records and also the signed-in user in overrides(); the two have to match for the
// records to count as this user's.
const QString kUser = QStringLiteral("u-an");
// The cast comes before the shift, so larger multiples such as 24 * kGB are computed in 64 bits
// and do not overflow an int.
constexpr qint64 kGB = qint64(1) << 30;
const QSizeF kPhone{400, 820};


// All records share one movieId and title, so the completed ones belong to the same movie and
// differ by episode. The completion time is set for completed records alone.
OfflineItem record(const QString& episodeId, const QString& episodeTitle, OfflineStatus status, qint64 size, qint64 done,
                   const QString& owner = kUser) {
    OfflineItem item = test::engineRecord(episodeId, status, owner);
    item.sizeBytes = size;
    item.downloadedBytes = done;
    item.meta.insert(QStringLiteral("movieId"), QStringLiteral("m-dau-pha"));
    item.meta.insert(QStringLiteral("movieTitle"), QStringLiteral("Đấu Phá Thương Khung"));
    item.meta.insert(QStringLiteral("episodeTitle"), episodeTitle);
    item.meta.insert(QStringLiteral("durationSec"), 1440);
    if (status == OfflineStatus::completed) item.completedAt = QDateTime::currentDateTimeUtc();
    return item;
}

// Gives an episode exactly one source, whose id is derived from the episode's: "e20" gets
// "e20-1080p". A test that needs an episode without sources has to clear the list afterwards.
Episode episode(const QString& id, const QString& title, qint64 size) {
    Episode made;
    made.id = id;
    made.title = title;
    made.session = QStringLiteral("Phần 5");
    EpisodeSource source;
    source.id = id + QStringLiteral("-1080p");
    source.kind = QStringLiteral("mkv");
    source.variant = QStringLiteral("sdr");
    source.sizeBytes = size;
    source.durationSec = 1440;
    made.sources = {source};
    return made;
}

}  // namespace

// Each test builds its own engine and view, while locator_ is shared by all of them. The tests
// check that the right element appears and that a picture was saved; they do not compare the
// pictures.
class TestDownloadsViewsGui : public QObject {
    Q_OBJECT

    std::shared_ptr<test::ListedLocations> locator_ = std::make_shared<test::ListedLocations>();

    // Replaces the app's services with the test's own. The list holds raw pointers into the
    // engine, so the engine must outlive the view: each test declares it first, and it is
    // therefore destroyed last. One clock serves both as the time source and as the timer factory.
    std::vector<ProviderOverride> overrides(test::DownloadEngineScope& engine, bool vip) {
        return {db::appDatabaseProvider.overrideWithValue(&engine.database),
                networkKindProvider.overrideWithValue(&engine.network),
                device::deviceIdentityProvider.overrideWithValue(test::testDeviceIdentity()),
                netquality::offlineDataMeterProvider.overrideWithValue(nullptr),
                clockProvider.overrideWithValue(&engine.clock),
                timerFactoryProvider.overrideWithValue(&engine.clock),
                downloadsUserProvider.overrideWithValue(std::optional(DownloadsUser{kUser, vip, false})),
                downloadsFeaturesProvider.overrideWithValue(DownloadsFeatures{true, true}),
                storageLocatorProvider.overrideWithValue(std::shared_ptr<const StorageLocator>(locator_))};
    }

private slots:
    // Runs once before the first test. overrides() hands out the same shared locator, so the
    // places filled in here are seen by each view built later.
    void initTestCase() {
        locator_->locations = {StorageLocation{QStringLiteral("internal"), StorageKind::internal, QStringLiteral("Bộ nhớ trong"),
                                               QStringLiteral("/khong-co"), 24 * kGB},
                               StorageLocation{QStringLiteral("sd:/the"), StorageKind::sdCard, QStringLiteral("Thẻ nhớ"),
                                               QStringLiteral("/the/offline"), kGB / 2}};
    }

    // "shown" is the element that proves the page has reached the wanted state, and "name" is the
    // name the screenshot is saved under.
    void phonePage_data() {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("name");
        QTest::newRow("downloads") << false << QStringLiteral("downloads-done-e9_1080p") << QStringLiteral("phone_downloads");
        QTest::newRow("empty") << true << QStringLiteral("downloads-empty") << QStringLiteral("phone_downloads_empty");
    }
    void phonePage() {
        QFETCH(bool, empty);
        QFETCH(QString, shown);
        QFETCH(QString, name);
        test::DownloadEngineScope engine;
        // Set before the view exists, so the page never sees another network state.
        engine.network.kind = NetworkKind::none;
        if (!empty) {
            // One record for each kind of row. e11 is at 280 of 700 MB, or 40 %, and e13 failed
            // before its size was known. x1 belongs to another user, so it is stored next to the
            // others without being one of this user's downloads.
            for (const OfflineItem& item :
                 {record(QStringLiteral("e11"), QStringLiteral("Tập 11"), OfflineStatus::downloading, 734003200, 293601280),
                  record(QStringLiteral("e12"), QStringLiteral("Tập 12"), OfflineStatus::queued, 734003200, 0),
                  record(QStringLiteral("e13"), QStringLiteral("Tập 13"), OfflineStatus::failed, 0, 0),
                  record(QStringLiteral("e9"), QStringLiteral("Tập 9"), OfflineStatus::completed, 1610612736, 1610612736),
                  record(QStringLiteral("e10"), QStringLiteral("Tập 10"), OfflineStatus::completed, 1500000000, 1500000000),
                  record(QStringLiteral("x1"), QStringLiteral("Tập 1"), OfflineStatus::completed, 900000000, 900000000,
                         QStringLiteral("u-khac"))})
                waitForTask(engine.store().put(item));
        }
        // Built after the records have been stored, since each put is waited for above. The page
        // can then load them in one go.
        test::SnippetView view("import QtQuick\nimport Tavirelo\nPhoneDownloadsView {}\n",
                               {.size = kPhone, .overrides = overrides(engine, false), .rootFillsWindow = true});
        // Keeps the event loop running while it looks, because the page fills in after it is
        // created and a single check would come too early.
        QTRY_VERIFY(view.findShown(shown));
        QTest::qWait(800);  // fonts settle
        // An empty result means that no picture was written, which fails the test.
        QVERIFY(!test::saveScreenshot(&view.window(), name).isEmpty());
    }

    // The offline player's page, opened by "play" on the phone page.
    void offlinePlayerPage() {
        test::OfflinePlayerPageStand stand(kPhone);
        stand.play();
        // Waits until the player has been told to open, and fails if that happens more than once
        // by then.
        QTRY_COMPARE(stand.inner->count(QStringLiteral("open")), 1);
        QTest::qWait(800);
        QVERIFY(!test::saveScreenshot(&stand.view.window(), QStringLiteral("offline_player_page")).isEmpty());
    }

    // Shows the sheet over a plain dark page and then dismisses it, so both its look and its
    // answer on cancelling are covered.
    void confirmSheet() {
        test::DownloadEngineScope engine;
        test::SnippetView view("import QtQuick\nimport Tavirelo\nRectangle { color: \"#0a0f0c\" }\n",
                               {.size = kPhone, .overrides = overrides(engine, true), .rootFillsWindow = true});
        MovieDetail detail;
        detail.card.title = QStringLiteral("Đấu Phá Thương Khung");
        ConfirmDownloadInputs inputs;
        inputs.detail = detail;
        inputs.episodes = {episode(QStringLiteral("e20"), QStringLiteral("Tập 20"), 1288490188),
                           episode(QStringLiteral("e21"), QStringLiteral("Tập 21"), 1288490188),
                           episode(QStringLiteral("e22"), QStringLiteral("Tập 22"), 0)};
        // episode() adds a source in any case, so it is removed here to leave e22 with nothing to
        // download from. The other two are about 1.2 GB each.
        inputs.episodes[2].sources.clear();
        inputs.locations = locator_->locations;
        inputs.initialLocationId = QStringLiteral("internal");
        // Mobile data together with the Wi-Fi-only setting below: the sheet is drawn for a
        // download that the current network does not allow.
        inputs.network = NetworkKind::cellular;
        inputs.wifiOnly = true;
        inputs.userId = kUser;
        // Handed to the view by pointer, so it has to live until the showing task has finished.
        // The wait at the end of the test sees to that.
        ConfirmDownloadSheetModel sheet(inputs, {});
        QmlDownloadsView shown(view.root(), nullptr);
        // A QCoro task starts at once and runs until its first suspension. It is kept rather than
        // awaited here, so that the test can take the picture and click while the sheet is open.
        QCoro::Task<std::optional<int>> showing = shown.showConfirmSheet(&sheet);
        QTRY_VERIFY(view.findShown(QStringLiteral("dl-big")));
        QTest::qWait(800);
        QVERIFY(!test::saveScreenshot(&view.window(), QStringLiteral("confirm_download_sheet")).isEmpty());
        QTest::mouseClick(&view.window(), Qt::LeftButton, {}, QPoint(200, 8));  // above the sheet: dismissed
        // Dismissing gives no value, as opposed to a number on confirming. The task is moved in
        // because it cannot be copied.
        QCOMPARE(waitForTask(std::move(showing)), std::nullopt);
    }

    void pickerAndInvite() {
        test::DownloadEngineScope engine;
        test::SnippetView view("import QtQuick\nimport Tavirelo\nRectangle { color: \"#0a0f0c\" }\n",
                               {.size = kPhone, .overrides = overrides(engine, false), .rootFillsWindow = true});
        QmlDownloadsView shown(view.root(), nullptr);
        // The answer is not needed here, so the task runs detached and the test follows the sheet
        // by its confirm button instead.
        runDetached(shown.pickStorage(locator_->locations, locator_->locations.first(), QStringLiteral("Lưu ở đây và tải")));
        QTRY_VERIFY(view.findShown(QStringLiteral("dl-pick-confirm")));
        QTest::qWait(800);
        QVERIFY(!test::saveScreenshot(&view.window(), QStringLiteral("storage_picker")).isEmpty());
        // The sheet lives in the window's overlay, outside the snippet's items.
        const QQuickItem* confirm = view.findShown(QStringLiteral("dl-pick-confirm"));
        // The button's centre is mapped from its own coordinates to the scene's, which are the
        // ones a click on the window expects. The wait above has already made sure that the button
        // exists.
        QTest::mouseClick(&view.window(), Qt::LeftButton, {}, confirm->mapToScene(confirm->boundingRect().center()).toPoint());
        // The picker has to be gone before the invite opens, or it could still be in the next
        // picture.
        QTRY_VERIFY(!view.findShown(QStringLiteral("dl-pick-confirm")));

        // The scope is looked up from the view's root object, so the invite works with the
        // overrides given above, where the user is not a VIP.
        runDetached(showVipInvite(shown, *ProviderScope::ofQmlObject(view.root())));
        // No element is looked for here, so a longer fixed wait covers both the opening and the
        // settling of the invite.
        QTest::qWait(1200);
        QVERIFY(!test::saveScreenshot(&view.window(), QStringLiteral("vip_invite")).isEmpty());
    }
};

// These tests open real windows, so they need the full GUI application that this macro creates.
QTEST_MAIN(TestDownloadsViewsGui)
#include "tst_downloads_views_gui.moc"
