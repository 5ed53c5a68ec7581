// Screenshots of the TV pages at 1280 × 720 against the stand-in, in the TV frame with its side menu: the
// home of a signed-in viewer with the first focus on the hero, and a title of two ranges for a VIP viewer
// with the first focus on the watch button; none may log a QML warning.

#include "home_screen_stand.h"
#include "screenshot.h"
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
};

QTEST_MAIN(TestTvPagesGui)
#include "tst_tv_pages_gui.moc"
