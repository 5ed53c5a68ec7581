// Screenshots of the search page: the recent searches, the desktop results with stories and the pager, and
// a phone filter that finds nothing.

#include "screenshot.h"
#include "search_stand.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::SearchStand;

class TestSearchScreenGui : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerCatalogQmlProviders(); }  // as the program's entry does

    void recentSearches() {
        SearchStand stand;
        stand.storeRecent(u"[\"đấu phá thương khung\",\"Tiên Nghịch\",\"naruto\",\"một cái tên tìm kiếm rất dài để thử "
                          u"xem dòng có bị cắt bằng dấu ba chấm hay không\"]"_s);
        stand.open(u"/tim-kiem"_s, {420, 860});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_COMPARE(stand.countNamed(u"search-recent-row"_s), 4);
        QTest::qWait(800);
        QVERIFY(!test::saveScreenshot(stand.view.get(), u"search_recent"_s).isEmpty());
    }

    void desktopResults() {
        SearchStand stand;
        stand.open(u"/tim-kiem?q=ng"_s, {1300, 1000});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_COMPARE(stand.count(), 20);
        QTRY_VERIFY(!stand.loading());
        QTRY_VERIFY(stand.find(u"search-stories-heading"_s));
        QTest::qWait(1500);  // the posters and fonts settle
        QVERIFY(!test::saveScreenshot(stand.view.get(), u"search_desktop_results"_s).isEmpty());
        // The column keeps its margin from the page's left edge, where the sidebar ends.
        QCOMPARE(stand.screen()->mapFromItem(stand.find(u"search-content"_s), QPointF()).x(), 32.0);
    }

    void phoneFilterEmpty() {
        SearchStand stand;
        stand.open(u"/tim-kiem?q=naruto"_s, {420, 860});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_COMPARE(stand.count(), 1);
        stand.click(u"search-filter-1"_s);
        QTRY_VERIFY(stand.find(u"search-empty"_s));
        QTest::qWait(800);
        QVERIFY(!test::saveScreenshot(stand.view.get(), u"search_phone_filter_empty"_s).isEmpty());
    }
};

QTEST_MAIN(TestSearchScreenGui)
#include "tst_search_screen_gui.moc"
