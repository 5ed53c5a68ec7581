// The free list in the routed application against the local stand-in: the search that waits for typing to
// settle, the empty result, the desktop's header, columns and pager, the phone's growing list and its
// failed page, the first page's failure, the switched-off section, and a card opening its title.

#include "free_hd_list_stand.h"

#include <QtQuickTest/quicktest.h>

using namespace tavirelo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test::FreeHdListStand;

class TestFreeHdListScreen : public QObject {
    Q_OBJECT

private slots:
    void searchAppliesSettledText() {
        FreeHdListStand stand;
        stand.openList({1400, 900});
        QTRY_COMPARE(stand.count(), 24);
        QCOMPARE(stand.requests(), 1);
        QCOMPARE(stand.text(u"free-hd-count"_s), u"60 bộ · trang 1/3"_s);

        stand.typeSearch(u"Đ"_s);
        stand.advance(300ms);
        stand.typeSearch(u"ả"_s);
        stand.advance(399ms);
        QCoreApplication::processEvents();
        QCOMPARE(stand.requests(), 1);
        stand.advance(1ms);
        QTRY_COMPARE(stand.requests(), 2);
        QCOMPARE(stand.lastQuery(), QStringList({u"q=Đả"_s, u"page=1"_s, u"limit=24"_s}));
        QTRY_COMPARE(stand.count(), 1);

        stand.typeSearch(u" "_s);  // the same text once trimmed
        stand.advance(400ms);
        stand.submitSearch();
        QTest::qWait(100);
        QCOMPARE(stand.requests(), 2);

        stand.typeSearch(u"zz"_s);
        stand.submitSearch();  // at once, without the wait
        QTRY_COMPARE(stand.requests(), 3);
        QTRY_COMPARE(stand.text(u"kx-state-title"_s), u"Không có phim phù hợp"_s);
        QCOMPARE(stand.text(u"kx-state-detail"_s), u"Thử từ khóa khác."_s);
        QCOMPARE(stand.text(u"free-hd-count"_s), u"0 bộ · trang 1/1"_s);
        stand.advance(400ms);  // the submit dropped the pending wait
        QTest::qWait(100);
        QCOMPARE(stand.requests(), 3);
    }

    // The columns follow the page's width beside the sidebar: (width - 64 + 16) / 166, at most 12.
    void desktopHeaderAndColumns_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("stacked");
        QTest::addColumn<int>("columns");
        QTest::newRow("wide") << 1400 << false << 6;
        QTest::newRow("page below 760") << 900 << true << 3;
        QTest::newRow("very wide") << 2600 << false << 12;
    }
    void desktopHeaderAndColumns() {
        QFETCH(int, width);
        QFETCH(bool, stacked);
        QFETCH(int, columns);
        FreeHdListStand stand;
        stand.openList({width, 900});
        QTRY_COMPARE(stand.count(), 24);
        const qreal page = stand.body()->width();
        QCOMPARE(page < 760, stacked);
        QCOMPARE(stand.body()->property("columns").toInt(), columns);
        const QRectF search = stand.rectOf(u"free-hd-search"_s);
        const QRectF header = stand.rectOf(u"free-hd-desktop-header"_s);
        QCOMPARE(search.top() > header.top() + 40, stacked);
        QCOMPARE(qRound(search.width()), stacked ? qRound(header.width()) : 340);
        const QRectF card = stand.rectOf(u"free-hd-card-tho-con-phieu-luu"_s);
        QCOMPARE(card.width(), (page - 64.0 - (columns - 1) * 16) / columns);
    }

    // A page choice goes back to the top and loads that page in place of the cards.
    void thePagerLoadsAPageInPlace() {
        FreeHdListStand stand;
        stand.openList({1400, 900});
        QTRY_COMPARE(stand.count(), 24);
        QTRY_VERIFY(stand.find(u"kx-page-2"_s));
        QTest::qWait(100);  // the pager lays its buttons out
        stand.scrollToEnd();
        stand.click(u"kx-page-2"_s);
        QTRY_COMPARE(stand.lastQuery(), QStringList({u"page=2"_s, u"limit=24"_s}));
        QTRY_COMPARE(stand.text(u"free-hd-count"_s), u"60 bộ · trang 2/3"_s);
        QTRY_VERIFY(!stand.busy());
        QVERIFY(stand.find(u"free-hd-card-tuyen-tap-hoat-hinh-16"_s));
        QCOMPARE(stand.scroll()->property("contentY").toReal(), stand.scroll()->property("originY").toReal());
    }

    // The phone asks for the next page once the scroll comes within 600 px of the end, once while it loads;
    // a failed page keeps the cards and offers "Thử lại".
    void thePhoneGrowsNearTheEnd() {
        FreeHdListStand stand(layout::DeviceKind::handheld);
        stand.openList({400, 800});
        QTRY_COMPARE(stand.count(), 24);
        QTRY_VERIFY(!stand.busy());
        QCOMPARE(stand.text(u"free-hd-count"_s), u"60 bộ · xem miễn phí, không cần đăng nhập"_s);
        QVERIFY(stand.find(u"free-hd-more-bar"_s));
        stand.scrollToEnd(650);
        QCoreApplication::processEvents();
        QCOMPARE(stand.requests(), 1);

        stand.server().addFault({{"path", FreeHdListStand::kList}, {"kind", "delay"}, {"delayMs", 600}, {"times", 1}});
        stand.scrollToEnd(590);
        stand.scrollToEnd(300);
        stand.scrollToEnd();
        QTRY_COMPARE(stand.requests(), 2);  // the request reaches the stand-in a moment later
        // The page after it fails: the cards stay, "Thử lại" stands under them.
        stand.server().addFault({{"path", FreeHdListStand::kList}, {"kind", "status"}, {"status", 503}});
        QTRY_COMPARE(stand.count(), 48);
        QCOMPARE(stand.requests(), 2);  // one request while the page loaded
        QTRY_VERIFY(!stand.busy());
        stand.scrollToEnd();
        QTRY_VERIFY(stand.requests() >= 3);
        QTRY_VERIFY(stand.find(u"free-hd-more-retry"_s));
        QVERIFY(!stand.find(u"free-hd-more-bar"_s));
        QCOMPARE(stand.count(), 48);
        stand.server().clearFaults();
        stand.scrollToEnd();
        stand.click(u"free-hd-more-retry"_s);
        QTRY_COMPARE(stand.count(), 60);
        QCOMPARE(stand.lastQuery(), QStringList({u"page=3"_s, u"limit=24"_s}));
        QTRY_VERIFY(!stand.find(u"free-hd-more-bar"_s));
    }

    void aFailedFirstPageOffersRetry() {
        FreeHdListStand stand;
        stand.server().addFault({{"path", FreeHdListStand::kList}, {"kind", "status"}, {"status", 503}, {"times", 1}});
        stand.openList({1400, 900});
        QTRY_COMPARE(stand.text(u"kx-state-title"_s), u"Không tải được dữ liệu"_s);
        QVERIFY(!stand.find(u"free-hd-count"_s));
        stand.click(u"kx-retry"_s);
        QTRY_COMPARE(stand.count(), 24);
        QCOMPARE(stand.requests(), 2);
    }

    void aSwitchedOffSectionShowsItsPlaceholder_data() {
        QTest::addColumn<bool>("configOn");
        QTest::newRow("by the configuration") << false;
        QTest::newRow("by the service") << true;
    }
    void aSwitchedOffSectionShowsItsPlaceholder() {
        QFETCH(bool, configOn);
        FreeHdListStand stand;
        stand.config.features.hoatHinh = configOn;
        stand.admin({{"off", true}});
        stand.openList({1400, 900});
        QTRY_COMPARE(stand.text(u"kx-state-title"_s), u"Mục Hoạt hình Full HD đang tạm ẩn"_s);
        QVERIFY(!stand.find(u"kx-retry"_s));
        QTRY_VERIFY(!stand.find(u"free-hd-search"_s));  // the latch hides the section
        QCOMPARE(stand.requests(), configOn ? 1 : 0);
        stand.click(u"kx-empty-action"_s);
        QTRY_COMPARE(stand.appRouter->location(), u"/"_s);
    }

    void aCardOpensItsTitle() {
        FreeHdListStand stand;
        stand.openList({1400, 900});
        QTRY_VERIFY(stand.find(u"free-hd-card-hiep-si-may"_s));
        QTRY_VERIFY(!stand.busy());
        QVERIFY(QQuickTest::qWaitForPolish(stand.view.get()));
        QCOMPARE(stand.find(u"free-hd-card-hiep-si-may"_s)->property("label").toString(), u"Hiệp Sĩ Mây"_s);
        stand.click(u"free-hd-card-hiep-si-may"_s);
        QTRY_COMPARE(stand.appRouter->location(), u"/hoat-hinh/hiep-si-may"_s);
    }
};

QTEST_MAIN(TestFreeHdListScreen)
#include "tst_free_hd_list_screen.moc"
