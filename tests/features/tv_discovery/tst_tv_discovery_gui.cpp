// Screenshots of the discovery and library pages on the TV layout, each with the remote's focus ring on
// an element: the genres with a poster focused, the search keyboard with results, the week's schedule,
// the watch history and the rankings.

#include "../genres/genres_stand.h"
#include "../library/library_stand.h"
#include "../schedule/schedule_stand.h"
#include "../search/search_stand.h"
#include "screenshot.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;

namespace {

// Each test builds a stand for the TV layout, opens one route at 1280 by 720, waits for the page's
// first focus to land, moves it with the arrow keys where the picture needs that, and saves the
// view. A key pressed before the first focus settles would start from the wrong element, so the
// waits have to come before the keys. The clock and the server's data are set before the page
// opens, so that its first load already sees them.
const QSize kTv{1280, 720};

// Gives an empty name while nothing has focus, so the retrying checks can call it before the page
// is ready.
QString focusedName(const test::LoginScreenStand& stand) {
    QQuickItem* focused = stand.view->activeFocusItem();
    return focused ? focused->objectName() : QString();
}

void save(test::LoginScreenStand& stand, const QString& name) {
    QTest::qWait(1500);  // the posters and fonts settle
    QVERIFY(!test::saveScreenshot(stand.view.get(), name).isEmpty());
}

}  // namespace

class TestTvDiscoveryGui : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerCatalogQmlProviders(); }  // as the program's entry does

    void genres() {
        test::GenresStand stand(layout::DeviceKind::tv);
        stand.open(u"/the-loai?the-loai=huyen-huyen"_s, kTv);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.tvCount() > 0);
        QTRY_COMPARE(focusedName(stand), u"tv-genre-1"_s);
        QTest::keyClick(stand.view.get(), Qt::Key_Right);
        // From tv-genre-1 the two presses must end on a poster. The check after them doesn't
        // retry, so the focus has to move within the key event.
        QTest::keyClick(stand.view.get(), Qt::Key_Right);
        QVERIFY(focusedName(stand).startsWith(u"tv-movie-"_s));
        save(stand, u"tv_genres"_s);
    }

    void search() {
        test::SearchStand stand(layout::DeviceKind::tv);
        stand.open(u"/tim-kiem?q=ng"_s, kTv);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"tv-search-count"_s));
        QTRY_COMPARE(focusedName(stand), u"tv-search-key-a"_s);
        QTest::keyClick(stand.view.get(), Qt::Key_Down);
        save(stand, u"tv_search"_s);
    }

    void schedule() {
        test::ScheduleStand stand(layout::DeviceKind::tv);
        // The day is fixed so that the week shown doesn't depend on when the test runs.
        stand.setVietnamTime(QDateTime(QDate(2026, 3, 7), QTime(15, 0), Qt::UTC));  // a Saturday
        stand.open(u"/lich-chieu"_s, kTv);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(focusedName(stand).startsWith(u"tv-schedule-show-"_s));
        save(stand, u"tv_schedule"_s);
    }

    void history() {
        test::LibraryStand stand(layout::DeviceKind::tv);
        stand.openAs(test::DevServer::longHistoryUserId, u"/lich-su-xem"_s, kTv);
        QTRY_VERIFY(focusedName(stand).startsWith(u"tv-hist-"_s));
        save(stand, u"tv_history"_s);
    }

    void ranking() {
        test::ScheduleStand stand(layout::DeviceKind::tv);
        // A refused admin call ends the test here instead of giving a picture of other data.
        QCOMPARE(stand.server().admin("POST", u"/__admin/shop/leaderboard"_s, {{u"listed"_s, 6}}).status, 200);
        stand.open(u"/bang-xep-hang"_s, kTv);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.countNamed(u"tv-two-columns-line"_s) > 0);
        QTRY_COMPARE(focusedName(stand), u"tv-rank-tab-movies"_s);
        QTest::keyClick(stand.view.get(), Qt::Key_Down);
        QVERIFY(focusedName(stand).startsWith(u"tv-rank-week-"_s));
        save(stand, u"tv_ranking"_s);
    }
};

QTEST_MAIN(TestTvDiscoveryGui)
#include "tst_tv_discovery_gui.moc"
