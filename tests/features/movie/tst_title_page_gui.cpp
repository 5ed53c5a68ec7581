// Screenshots of the title page in the routed application against the stand-in: a VIP viewer's desktop page
// of a title with two episode ranges while its inline player plays the stand-in's stream in a real libmpv
// engine, the page of a visitor, the phone page, and a title that does not exist; none may log a QML warning.

#include "../home/home_screen_stand.h"
#include "../player/watch_screen_stand.h"
#include "core/player/mpv_player_engine.h"
#include "core/player/variant_choice_store.h"
#include "dark_pixels.h"
#include "data/catalog/catalog_providers.h"
#include "features/movie/title_page_state.h"
#include "features/player/shared_player/shared_player_controller.h"
#include "features/player/shared_player/shared_player_providers.h"
#include "qml_warnings.h"
#include "screenshot.h"
#include "toolkit/router/routes.h"

using namespace tavirelo;
using namespace tavirelo::player;
using namespace Qt::StringLiterals;
using test::DevServer;
using test::waitForTask;

// Lets the device kind be a data column of pages_data(); it stands at global scope as the macro
// requires.
Q_DECLARE_METATYPE(tavirelo::layout::DeviceKind)

namespace {

constexpr int kLoadTimeoutMs = 10000;
// Longer than a page load, since a real engine has to open the stream, decode it and put a picture
// on the screen.
constexpr int kPlayTimeoutMs = 20000;
const QString kSeries = u"tien-nghich"_s;  // 90 episodes: two ranges

// Looks the page up anew on each call and gives null while the screen or its state is not there.
// Waiting conditions therefore test the result before reading its status.
movie::MovieDetailPageState* pageOf(const test::LoginScreenStand& stand) {
    QQuickItem* screen = stand.find(u"movie-detail-screen"_s);
    return screen ? screen->findChild<movie::MovieDetailPageState*>(u"movie-detail-state"_s) : nullptr;
}

// Grabs the whole window and cuts out the item's rectangle, mapped to scene coordinates and
// widened to whole pixels so that no edge is lost.
QImage pictureOf(QQuickWindow& window, const QQuickItem& item) {
    return window.grabWindow().copy(item.mapRectToScene(item.boundingRect()).toAlignedRect());
}

}  // namespace

// QML warnings are collected per case, from init() to cleanup(), so a warning fails the case that
// caused it even when its own checks passed.
class TestTitlePageGui : public QObject {
    Q_OBJECT

    test::QmlWarningsPerCase warnings_;

private slots:
    void initTestCase() { registerCatalogQmlProviders(); }  // as the program's entry does
    void init() { warnings_.start(); }
    void cleanup() { QVERIFY2(warnings_.finish().isEmpty(), qPrintable(warnings_.seen())); }

    void desktopWhilePlaying() {
        // The engine is declared outside the block because the stand's override holds a plain
        // pointer to it: the stand must be gone before the engine is. The null audio output spares
        // the test a sound device.
        MpvPlayerEngine engine(MpvEngineOptions{.audioOutput = u"null"_s});
        {
            test::WatchScreenStand stand(test::WatchScreenStand::kVipEmail, test::WatchScreenStand::kVipPassword);
            // Sets the process-wide default, which applies to Qt connections given no SSL
            // configuration of their own, so it comes before the page is opened.
            QSslConfiguration::setDefaultConfiguration(stand.session.s.server.sslConfiguration());
            stand.extraOverrides.push_back(sharedPlayerEngineProvider.overrideWithValue(&engine));
            stand.open(Routes::movie(kSeries), {1280, 900});
            QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
            QTRY_VERIFY_WITH_TIMEOUT(pageOf(stand) && pageOf(stand)->status() == u"ready"_s, kLoadTimeoutMs);
            // The stream rather than the large original file, slow to decode in software on a busy machine.
            waitForTask(stand.scope->read(variantChoiceStoreProvider)
                            ->write(stand.titleId(kSeries), VariantChoice{.kind = SourceKind::hls}));
            SharedPlayerController* controller = stand.scope->notifier(sharedPlayerControllerProvider);
            controller->play(kSeries, stand.firstEpisode(kSeries)[u"id"].toString());
            // Asks the engine itself, not the controller, so the stream has to be really playing.
            QTRY_COMPARE_WITH_TIMEOUT(engine.status().state, PlayerState::playing, kPlayTimeoutMs);
            QTRY_VERIFY(stand.find(u"episode-range-selector"_s));
            QQuickItem* frame = stand.find(u"shared-player-frame"_s);
            QVERIFY(frame);
            // Playing does not yet mean that a picture is drawn: a black frame would be almost
            // entirely dark. The grab is repeated until less than 70 % of it is.
            QTRY_VERIFY_WITH_TIMEOUT(test::darkShare(pictureOf(*stand.view, *frame), 0, int(frame->height())) < 0.7,
                                     kPlayTimeoutMs);
            QTest::qWait(800);  // the posters settle
            QVERIFY(!test::saveScreenshot(stand.view.get(), u"title_desktop"_s).isEmpty());
            // The player is closed and the database settled while the stand still exists; the
            // block's end then destroys it.
            controller->close();
            stand.settleDatabase();
        }
        // Disposal is asynchronous and is waited for, so the engine has finished before its
        // destructor runs.
        waitForTask(engine.dispose());
    }

    // The last column names the screenshot's file. The unknown alias gives the error page; the
    // other rows show the same series as a visitor and on the phone.
    void pages_data() {
        QTest::addColumn<layout::DeviceKind>("kind");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("name");
        QTest::newRow("signed out") << layout::DeviceKind::desktop << QSize(1280, 1100) << false << kSeries
                                    << u"title_signed_out"_s;
        QTest::newRow("phone") << layout::DeviceKind::handheld << QSize(400, 900) << true << kSeries << u"title_phone"_s;
        QTest::newRow("not found") << layout::DeviceKind::desktop << QSize(1280, 720) << true << u"khong-co-phim-nay"_s
                                   << u"title_not_found"_s;
    }
    void pages() {
        QFETCH(layout::DeviceKind, kind);
        QFETCH(QSize, size);
        QFETCH(bool, signedIn);
        QFETCH(QString, alias);
        QFETCH(QString, name);
        test::HomeScreenStand stand(kind);
        // The account is set before the page opens, so the title loads for that viewer from the
        // start.
        if (signedIn) stand.signedInAs(DevServer::expiringVipUserId);
        stand.open(Routes::movie(alias), size);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        // Waits for the end of loading, not for "ready": the unknown title ends in "error" and
        // would otherwise run into the timeout. The next check tells the two apart.
        QTRY_VERIFY_WITH_TIMEOUT(pageOf(stand) && pageOf(stand)->status() != u"loading"_s, kLoadTimeoutMs);
        QCOMPARE(pageOf(stand)->status(), alias == kSeries ? u"ready"_s : u"error"_s);
        if (alias != kSeries) QVERIFY(stand.showsText(u"Không tìm thấy phim"_s));
        QTest::qWait(1000);  // the posters and the fonts settle
        QVERIFY(!test::saveScreenshot(stand.view.get(), name).isEmpty());
        // Lets pending database work finish before the stand is destroyed at the end of the case.
        stand.settleDatabase();
    }
};

QTEST_MAIN(TestTitlePageGui)
#include "tst_title_page_gui.moc"
