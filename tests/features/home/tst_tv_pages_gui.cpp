// Screenshots of the TV pages at 1280 × 720 against the stand-in, in the TV frame with its side menu: the
// home of a signed-in viewer with the first focus on the hero, a title of two ranges for a VIP viewer with
// the first focus on the watch button, and a viewer without VIP's watched episode and failed reload; none may
// log a QML warning.

#include "features/movie/title_page_state.h"
#include "home_screen_stand.h"
#include "screenshot.h"

#include <QtCore/QJsonArray>
#include "toolkit/router/routes.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::DevServer;
using test::HomeScreenStand;

class TestTvPagesGui : public QObject {
    Q_OBJECT

private slots:
    void init() { test::QmlWarnings::seen().clear(); }

    void tvHome() {
        test::QmlWarnings warnings;
        HomeScreenStand stand(layout::DeviceKind::tv);
        stand.signedInAs(DevServer::expiringVipUserId);
        stand.open(u"/"_s, {1280, 720});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"tv-home-hero"_s));
        QTRY_VERIFY(!stand.find(u"tv-home-hero"_s)->property("waiting").toBool());
        QTRY_COMPARE(stand.focusedName(), u"tv-hero-watch"_s);
        QTRY_VERIFY(stand.find(u"tv-row-continue"_s));
        QTest::qWait(1200);  // the posters and the fonts settle
        QVERIFY(!test::saveScreenshot(stand.view.get(), u"tv_home"_s).isEmpty());
        QVERIFY2(test::QmlWarnings::seen().isEmpty(), qPrintable(test::QmlWarnings::seen().join(u'\n')));
    }

    void tvTitle() {
        test::QmlWarnings warnings;
        HomeScreenStand stand(layout::DeviceKind::tv);
        stand.signedInAs(DevServer::vipUserId);
        stand.open(Routes::movie(u"tien-nghich"_s), {1280, 720});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"tv-movie-content"_s));
        QTRY_COMPARE(stand.focusedName(), u"tv-movie-watch"_s);
        QTRY_VERIFY(stand.find(u"tv-range-1"_s));
        QTest::qWait(1200);  // the pictures and the fonts settle
        QVERIFY(!test::saveScreenshot(stand.view.get(), u"tv_title"_s).isEmpty());
        QVERIFY2(test::QmlWarnings::seen().isEmpty(), qPrintable(test::QmlWarnings::seen().join(u'\n')));
    }

    // A viewer without VIP who watched half of the first episode sees its gold bar; a reload that fails then
    // shows the error view in place of the title, its retry focused.
    void tvTitleWatchedThenFailed() {
        test::QmlWarnings warnings;
        HomeScreenStand stand(layout::DeviceKind::tv);
        stand.signedInAs(DevServer::freeUserId);
        const QJsonObject watched{{"episodeId", "4e14a6f3a00104badf14a2ac-e1"}, {"positionSec", 600}, {"durationSec", 1200},
                                  {"completed", false}, {"updatedAt", "2026-03-01T08:00:00.000Z"}};
        stand.server().addFault({{"path", u"/api/v1/progress"_s}, {"method", "GET"}, {"kind", "status"}, {"status", 200},
                                 {"body", QJsonObject{{"items", QJsonArray{watched}}}}});
        stand.open(Routes::movie(u"tien-nghich"_s), {1280, 720});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"tv-episode-progress"_s));
        QTRY_COMPARE(stand.focusedName(), u"tv-movie-watch"_s);
        QTest::qWait(1200);  // the pictures and the fonts settle
        QVERIFY(!test::saveScreenshot(stand.view.get(), u"tv_title_watched"_s).isEmpty());

        stand.server().addFault({{"path", u"/api/v1/movies/tien-nghich"_s}, {"kind", "drop"}});
        auto* page = stand.find(u"movie-detail-screen"_s)->findChild<movie::MovieDetailPageState*>(u"movie-detail-state"_s);
        page->refresh();
        QTRY_VERIFY_WITH_TIMEOUT(stand.find(u"tv-movie-error"_s), 10000);
        QTRY_COMPARE(stand.focusedName(), u"kx-retry"_s);
        QTest::qWait(400);
        QVERIFY(!test::saveScreenshot(stand.view.get(), u"tv_title_reload_failed"_s).isEmpty());
        QVERIFY2(test::QmlWarnings::seen().isEmpty(), qPrintable(test::QmlWarnings::seen().join(u'\n')));
    }
};

QTEST_MAIN(TestTvPagesGui)
#include "tst_tv_pages_gui.moc"
