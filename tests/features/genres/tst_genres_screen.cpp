// The genres page in the routed application against the local stand-in: filters read from the address and
// kept across addresses, the controls of a service without filters, the phone's growing list (also when a
// page filtered here adds little) and the desktop's pager, page errors and ranking card; on the TV layout the
// first focus, the quick filters, the grid that grows near its end and the error block.

#include "genres_stand.h"

#include <QtCore/QJsonArray>

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::GenresStand;

namespace {
const QSize kTv{1280, 720};
}  // namespace

class TestGenresScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerCatalogQmlProviders(); }  // as the program's entry does

    void theAiringAddressShowsItsFilters() {
        GenresStand stand;
        stand.open(u"/the-loai?trang-thai=0&sap-xep=latest"_s, {1300, 900});
        QTRY_COMPARE(stand.count(), 21);
        QCOMPARE(stand.selectValue(u"select-status"_s), u"Đang ra"_s);
        QCOMPARE(stand.selectValue(u"select-sort"_s), u"Mới cập nhật"_s);
        QCOMPARE(stand.selectValue(u"select-country"_s), u"Tất cả"_s);
        QCOMPARE(stand.lastQuery(), QStringList({"page=1", "limit=24", "sort=latest", "status=0"}));
        QCOMPARE(stand.find(u"count-text"_s)->property("text").toString(), u"21 phim"_s);
    }

    // A chip changes the genre, not the address; a later address without a genre keeps it and sets the rest.
    void anAddressWithoutAGenreKeepsTheChosenOne() {
        GenresStand stand;
        stand.open(u"/the-loai?sap-xep=views"_s, {1300, 900});
        QTRY_VERIFY(stand.find(u"genre-chip-tien-hiep"_s));
        QTRY_VERIFY(!stand.loading());
        stand.click(u"genre-chip-tien-hiep"_s);
        QTRY_COMPARE(stand.lastQuery(), QStringList({"page=1", "limit=24", "sort=views", "category=tien-hiep"}));
        QTRY_COMPARE(stand.find(u"count-text"_s)->property("text").toString(), u"18 phim · Tiên Hiệp"_s);
        QCOMPARE(stand.appRouter->location(), u"/the-loai?sap-xep=views"_s);

        stand.screen()->setProperty("routeState", QVariantMap{{u"query"_s, QVariantMap{{u"nguon"_s, u"cn"_s}}}});
        QTRY_COMPARE(stand.lastQuery(), QStringList({"page=1", "limit=24", "sort=latest", "category=tien-hiep", "country=cn"}));
        QVERIFY(stand.find(u"genre-chip-tien-hiep"_s)->property("selected").toBool());
        QCOMPARE(stand.selectValue(u"select-sort"_s), u"Mới cập nhật"_s);
        QCOMPARE(stand.selectValue(u"select-country"_s), u"Phim Trung"_s);
    }

    // Once an answer names no filters, the country select and the sorts the service cannot apply go, and
    // a "likes" sort is asked for as "latest".
    void withoutTheServicesFiltersTheirControlsGo() {
        GenresStand stand;
        stand.serve({{"movieFilters", false}});
        stand.open(u"/the-loai?sap-xep=likes"_s, {1300, 900});
        QTRY_VERIFY(!stand.find(u"select-country"_s));
        QTRY_COMPARE(stand.lastQuery(), QStringList({"page=1", "limit=24", "sort=latest"}));
        QCOMPARE(stand.selectValue(u"select-sort"_s), u"Mới cập nhật"_s);
        const QVariantList sorts = stand.find(u"select-sort"_s)->property("options").toList();
        QStringList labels;
        for (const QVariant& option : sorts) labels.append(option.value<genres::GenreOption>().label);
        QCOMPARE(labels, QStringList({"Mới cập nhật", "Xem nhiều", "Điểm cao"}));
    }

    // The phone asks for the next page once the scroll comes within 400 px of the end, once, with a spinner.
    void thePhoneLoadsTheNextPageNearTheEnd() {
        GenresStand stand;
        stand.open(u"/the-loai"_s, {400, 800});
        QTRY_COMPARE(stand.count(), 24);
        QTRY_VERIFY(!stand.loading());
        stand.server().addFault({{"path", GenresStand::kMovies}, {"kind", "delay"}, {"delayMs", 800}, {"times", 1}});
        stand.scrollToEnd(450);
        QCoreApplication::processEvents();
        QCOMPARE(stand.movieRequests(), 1);

        stand.scrollToEnd(390);
        QTRY_VERIFY(stand.find(u"genre-more-spinner"_s));
        stand.scrollToEnd();
        QTRY_COMPARE(stand.count(), 48);
        QCOMPARE(stand.movieRequests(), 2);
        QVERIFY(!stand.find(u"genre-more-spinner"_s));
    }

    // A service that ignores the country: each page keeps only its Japanese titles, the column stays too
    // short to scroll, and further pages come by themselves until the list ends.
    void aShortFilteredPageStillLoadsMore() {
        GenresStand stand;
        stand.serve({{"countryFilter", false}});
        stand.open(u"/the-loai?nguon=jp"_s, {400, 1500});
        QTRY_COMPARE_WITH_TIMEOUT(stand.movieRequests(), 4, 10000);
        QTRY_COMPARE(stand.count(), 12);
        QTRY_VERIFY(!stand.loading());
        QCOMPARE(stand.lastQuery(), QStringList({"page=4", "limit=24", "sort=latest", "country=jp"}));
    }

    // 52 titles of 24 a page: three pages. A page change makes the pager inert and the grid show skeletons,
    // and brings the page to its top when it arrives.
    void theDesktopPagesThroughTheList() {
        GenresStand stand;
        stand.open(u"/the-loai?the-loai=huyen-huyen"_s, {1300, 900});
        QTRY_COMPARE(stand.count(), 24);
        QTRY_VERIFY(stand.find(u"kx-page-3"_s));
        QVERIFY(!stand.find(u"kx-page-4"_s));
        QQuickItem* scroll = stand.scroll();
        stand.server().addFault({{"path", GenresStand::kMovies}, {"kind", "delay"}, {"delayMs", 800}, {"times", 1}});
        stand.reveal(u"kx-page-2"_s);
        QVERIFY(scroll->property("contentY").toReal() > 0);
        stand.click(u"kx-page-2"_s);
        QTRY_COMPARE(stand.countNamed(u"kx-grid-skeleton"_s), 12);
        QVERIFY(!stand.find(u"kx-page-3"_s)->isEnabled());
        QVERIFY(!stand.find(u"kx-page-next"_s)->isEnabled());
        QTRY_VERIFY(!stand.loading());
        QCOMPARE(stand.lastQuery(), QStringList({"page=2", "limit=24", "sort=latest", "category=huyen-huyen"}));
        QCOMPARE(scroll->property("contentY").toReal(), 0.0);
        QVERIFY(stand.find(u"kx-page-2"_s)->property("selected").toBool());
        QVERIFY(stand.find(u"kx-page-3"_s)->isEnabled());
    }

    // A failed page change keeps the page shown under the banner; its retry asks for that page again.
    void aFailedPageChangeOffersThatPageAgain() {
        GenresStand stand;
        stand.open(u"/the-loai?the-loai=huyen-huyen"_s, {1300, 900});
        QTRY_VERIFY(stand.find(u"kx-page-3"_s));
        stand.server().addFault({{"path", GenresStand::kMovies}, {"kind", "status"}, {"status", 500}, {"times", 1}});
        stand.reveal(u"kx-page-3"_s);
        stand.click(u"kx-page-3"_s);
        QTRY_VERIFY(stand.find(u"page-error-banner"_s));
        QCOMPARE(stand.find(u"page-error-text"_s)->property("text").toString(), u"Không tải được trang này."_s);
        QCOMPARE(stand.count(), 24);
        QVERIFY(stand.find(u"kx-page-1"_s)->property("selected").toBool());

        stand.reveal(u"page-error-retry"_s);
        stand.click(u"page-error-retry"_s);
        QTRY_VERIFY(!stand.find(u"page-error-banner"_s));
        QTRY_COMPARE(stand.count(), 4);
        QCOMPARE(stand.lastQuery(), QStringList({"page=3", "limit=24", "sort=latest", "category=huyen-huyen"}));
    }

    void theRankingCardSitsBesideOrUnder_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("beside");
        QTest::newRow("1300 wide") << 1300 << true;
        QTest::newRow("1000 wide") << 1000 << false;
    }
    // Beside the results from 864 px for them and the card, else under the pager; "Tháng" shows the
    // month's first six titles.
    void theRankingCardSitsBesideOrUnder() {
        QFETCH(int, width);
        QFETCH(bool, beside);
        GenresStand stand;
        stand.open(u"/the-loai"_s, {width, 900});
        QTRY_COMPARE(stand.countNamed(u"ranking-row"_s), 6);
        QTRY_VERIFY(stand.find(u"genre-pager"_s));
        stand.settle();
        QCOMPARE(stand.rectOf(u"ranking-aside"_s).top() >= stand.rectOf(u"genre-pager"_s).bottom(), !beside);
        QCOMPARE(stand.find(u"ranking-title"_s)->property("text").toString(), u"Xếp hạng tuần"_s);

        stand.reveal(u"ranking-range-month"_s);
        stand.click(u"ranking-range-month"_s);
        QTRY_COMPARE(stand.find(u"ranking-title"_s)->property("text").toString(), u"Xếp hạng tháng"_s);
        QTRY_COMPARE(stand.countNamed(u"ranking-row"_s), 6);
        QCOMPARE(stand.server().lastRequest(u"/api/v1/ranking"_s).value(u"query"_s).toString(), u"range=month"_s);
    }

    // The TV view opens on the address's genre: its row, the fourth ("Tất cả" first), has the focus and the
    // list is scrolled so that it is third from the top.
    void tvFocusesTheAddressGenre() {
        GenresStand stand(layout::DeviceKind::tv);
        stand.open(u"/the-loai?the-loai=vo-hiep"_s, kTv);
        QTRY_COMPARE(stand.focusedName(), u"tv-genre-3"_s);
        QCOMPARE(stand.find(u"tv-genre-list"_s)->property("contentY").toReal()
                     - stand.find(u"tv-genre-list"_s)->property("originY").toReal(), 54.0);
        QTRY_COMPARE(stand.lastQuery(), QStringList({"page=1", "limit=24", "sort=latest", "category=vo-hiep"}));
    }

    void tvQuickFiltersAskTheirList_data() {
        QTest::addColumn<int>("chip");
        QTest::addColumn<QStringList>("query");
        QTest::newRow("Phim Trung") << 1 << QStringList({"page=1", "limit=24", "sort=latest", "country=cn"});
        QTest::newRow("Đang ra") << 3 << QStringList({"page=1", "limit=24", "sort=latest", "status=0"});
        QTest::newRow("Xem nhiều") << 4 << QStringList({"page=1", "limit=24", "sort=views"});
    }
    // From the genres, right goes to the grid, up to the chips; the chips walk sideways and select runs one.
    void tvQuickFiltersAskTheirList() {
        QFETCH(int, chip);
        QFETCH(QStringList, query);
        GenresStand stand(layout::DeviceKind::tv);
        stand.open(u"/the-loai"_s, kTv);
        QTRY_COMPARE(stand.focusedName(), u"tv-genre-0"_s);
        QTRY_VERIFY(stand.tvCount() > 0);
        stand.key(Qt::Key_Right);
        QVERIFY(stand.focusedName().startsWith(u"tv-movie-"_s));
        stand.key(Qt::Key_Left);
        QCOMPARE(stand.focusedName(), u"tv-genre-0"_s);
        stand.key(Qt::Key_Right);
        stand.key(Qt::Key_Up);
        QCOMPARE(stand.focusedName(), u"tv-genre-filter-0"_s);
        stand.key(Qt::Key_Right, chip);
        stand.key(Qt::Key_Return);
        QTRY_COMPARE(stand.lastQuery(), query);
        QVERIFY(stand.find(u"tv-genre-filter-%1"_s.arg(chip))->property("selected").toBool());
    }

    // 24 titles in five columns: the tiles of the last two rows ask for the next page as they are built,
    // and five placeholders follow the tiles while it loads.
    void tvGridAsksForMoreNearItsEnd() {
        GenresStand stand(layout::DeviceKind::tv);
        stand.open(u"/the-loai"_s, kTv);
        QTRY_COMPARE(stand.tvCount(), 24);
        QTRY_VERIFY(stand.focusedName().startsWith(u"tv-genre-"_s));
        stand.key(Qt::Key_Right);
        QCoreApplication::processEvents();
        QCOMPARE(stand.movieRequests(), 1);
        stand.server().addFault({{"path", GenresStand::kMovies}, {"kind", "delay"}, {"delayMs", 1500}, {"times", 1}});
        for (int row = 0; row < 4 && stand.movieRequests() == 1; ++row) {
            stand.key(Qt::Key_Down);
            QTest::qWait(50);
        }
        QTRY_COMPARE(stand.movieRequests(), 2);
        QTRY_COMPARE(stand.countNamed(u"tv-grid-placeholder"_s), 5);
        QTRY_COMPARE(stand.tvCount(), 48);
        QCOMPARE(stand.countNamed(u"tv-grid-placeholder"_s), 0);
    }

    // A first page that brings no title while the total says more exist: no "Chưa có phim", and the grid
    // asks for the next page by itself.
    void tvAnEmptyPageWithMoreKeepsLoading() {
        GenresStand stand(layout::DeviceKind::tv);
        stand.server().addFault({{"path", GenresStand::kMovies}, {"kind", "status"}, {"status", 200}, {"times", 1},
                                 {"body", QJsonObject{{"items", QJsonArray()}, {"page", 1}, {"limit", 24}, {"total", 52}}}});
        stand.open(u"/the-loai"_s, kTv);
        QTRY_VERIFY(stand.tvCount() >= 24);
        QVERIFY(stand.movieRequests() >= 2);
        QVERIFY(!stand.find(u"tv-genre-empty"_s));
    }

    // A first page that fails: the error block with the service's message, its retry focused; it loads again.
    void tvFailedListOffersRetry() {
        GenresStand stand(layout::DeviceKind::tv);
        stand.server().addFault({{"path", GenresStand::kMovies}, {"kind", "status"}, {"status", 500}, {"times", 1}});
        stand.open(u"/the-loai"_s, kTv);
        QTRY_VERIFY(stand.find(u"tv-error-state"_s));
        QQuickItem* error = stand.find(u"tv-error-state"_s);
        QCOMPARE(error->property("title").toString(), u"Không tải được dữ liệu"_s);
        QVERIFY(!error->property("detail").toString().isEmpty());
        QTRY_COMPARE(stand.focusedName(), u"kx-retry"_s);
        stand.key(Qt::Key_Return);
        QTRY_COMPARE(stand.tvCount(), 24);
        QVERIFY(!stand.find(u"tv-error-state"_s));
    }
};

QTEST_MAIN(TestGenresScreen)
#include "tst_genres_screen.moc"
