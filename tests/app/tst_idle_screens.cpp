// Screens at rest draw nothing: once a screen has opened and settled, with nothing changing, its window draws
// no frame (a hidden spinner that kept turning made idle pages draw without end). The settings, update and
// sign-in pages, home on its first visit with a viewer signed in, the title page, and the player while paused.

#include "../features/home/home_screen_stand.h"
#include "../features/player/watch_screen_stand.h"
#include "../features/settings/settings_screen_stand.h"
#include "../features/update/update_view_stand.h"
#include "core/player/player_contract.h"
#include "data/catalog/catalog_providers.h"
#include "features/movie/title_page_state.h"
#include "toolkit/router/routes.h"

#include <QtTest/QtTest>

#include <atomic>

using namespace tavirelo;
using namespace Qt::StringLiterals;

namespace {

// The frames the window draws over the span of real time.
int framesDrawnOver(QQuickWindow* window, std::chrono::milliseconds span) {
    std::atomic<int> frames = 0;  // counted on the render thread when there is one
    const QMetaObject::Connection counting = QObject::connect(
        window, &QQuickWindow::afterRendering, window, [&frames] { ++frames; }, Qt::DirectConnection);
    QTest::qWait(int(span.count()));
    QObject::disconnect(counting);
    return frames;
}

// Lets the screen finish opening (page transitions, fading pictures): waits until the window has drawn nothing
// for half a second, for at most five.
void settle(QQuickWindow* window) {
    QElapsedTimer waited;
    waited.start();
    while (framesDrawnOver(window, std::chrono::milliseconds(500)) > 0 && waited.elapsed() < 5000) {
    }
}

int idleFrames(QQuickWindow* window) {
    settle(window);
    return framesDrawnOver(window, std::chrono::seconds(2));
}

}  // namespace

class TestIdleScreens : public QObject {
    Q_OBJECT

private slots:
    void settings() {
        test::SettingsScreenStand stand;
        const QString email = stand.session.s.newAccount();
        test::waitForTask(stand.session.s.auth.login(email, test::AuthStand::kPassword));
        stand.openSettings({1280, 720});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY_WITH_TIMEOUT(stand.find(u"settings-pref-reply"_s) && stand.find(u"settings-pref-reply"_s)->isEnabled(),
                                 15000);
        QCOMPARE(idleFrames(stand.view.get()), 0);
    }

    void update() {
        test::UpdateViewStand stand(55);
        stand.open(u"/cap-nhat"_s, {1280, 720});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY_WITH_TIMEOUT(stand.find(u"update-card"_s) && stand.buttonEnabled(u"update-check"_s), 15000);
        QCOMPARE(idleFrames(stand.view.get()), 0);
    }

    void signIn() {
        test::LoginScreenStand stand;
        stand.open(u"/dang-nhap"_s, {1280, 720});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY_WITH_TIMEOUT(stand.form(), 15000);
        QCOMPARE(idleFrames(stand.view.get()), 0);
    }

    // The first visit of the run, the account rows loading after the feed.
    void homeSignedIn() {
        test::HomeScreenStand stand;
        stand.signedInAs(test::DevServer::vipUserId);
        stand.openHome({1280, 720});
        QTRY_VERIFY_WITH_TIMEOUT(stand.scope->read(home::homeContinueProvider).hasValue()
                                     && stand.scope->read(home::homeFavoritesProvider).hasValue(),
                                 15000);
        QCOMPARE(idleFrames(stand.view.get()), 0);
        stand.settleDatabase();
    }

    void titlePage() {
        registerCatalogQmlProviders();
        test::HomeScreenStand stand;
        stand.signedInAs(test::DevServer::freeUserId);
        stand.open(Routes::movie(u"tien-nghich"_s), {1280, 720});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        const auto page = [&]() -> movie::MovieDetailPageState* {
            QQuickItem* screen = stand.find(u"movie-detail-screen"_s);
            return screen ? screen->findChild<movie::MovieDetailPageState*>(u"movie-detail-state"_s) : nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(page() && page()->status() == u"ready"_s, 15000);
        QCOMPARE(idleFrames(stand.view.get()), 0);
        stand.settleDatabase();
    }

    void pausedPlayer() {
        test::WatchScreenStand stand(test::WatchScreenStand::kVipEmail, test::WatchScreenStand::kVipPassword);
        stand.openWatch(u"dau-pha-thuong-khung"_s, stand.firstEpisode(u"dau-pha-thuong-khung"_s)[u"id"].toString());
        QTRY_VERIFY_WITH_TIMEOUT(stand.phase() == u"playing"_s && stand.player(), 15000);
        stand.engine.edit([](player::DesktopPlayerStatus& status) {
            status.state = player::PlayerState::paused;
            status.positionSec = 312;
            status.durationSec = 1440;
            status.bufferedToSec = 400;
        });
        QCOMPARE(idleFrames(stand.view.get()), 0);
    }
};

QTEST_MAIN(TestIdleScreens)
#include "tst_idle_screens.moc"
