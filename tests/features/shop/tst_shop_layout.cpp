// How the shop's grids share their width (desktop, phone, TV and the status cards) and what a leaderboard
// row offers as its gear.

#include "features/shop/shop_layout.h"
#include "features/shop/shop_logic.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::shop;
using namespace Qt::Literals::StringLiterals;

// The expected widths follow from sharing out what the gaps leave, rounded down. The rows fit gaps
// of 16 on the desktop, 10 on the phone, 18 on the TV and 14 between status cards.
class TestShopLayout : public QObject {
    Q_OBJECT

private slots:
    void grids_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("tileWidth");
        // Four gaps of 16 leave 1240 - 64 = 1176, and a fifth of that is 235.2, so 235.
        QTest::newRow("desktop 1240") << u"desktop"_s << 1240.0 << 5 << 235.0;
        QTest::newRow("desktop narrow") << u"desktop"_s << 200.0 << 1 << 200.0;
        // The columns stop at 12, so further width goes into the tiles: (5000 - 176) / 12 = 402.
        QTest::newRow("desktop wide") << u"desktop"_s << 5000.0 << 12 << 402.0;
        QTest::newRow("phone 360") << u"phone"_s << 328.0 << 2 << 159.0;
        // The phone keeps two columns even here, where the desktop and status grids fall to one:
        // (200 - 10) / 2 = 95.
        QTest::newRow("phone narrow") << u"phone"_s << 200.0 << 2 << 95.0;
        QTest::newRow("tv 1000") << u"tv"_s << 1000.0 << 4 << 236.0;
        QTest::newRow("tv 600") << u"tv"_s << 600.0 << 3 << 188.0;
        // (1600 - 72) / 5 = 305.6, rounded down to 305.
        QTest::newRow("tv 1600") << u"tv"_s << 1600.0 << 5 << 305.0;
        QTest::newRow("status 1240") << u"status"_s << 1240.0 << 3 << 404.0;
        QTest::newRow("status 500") << u"status"_s << 500.0 << 2 << 243.0;
        QTest::newRow("status 200") << u"status"_s << 200.0 << 1 << 200.0;
    }
    void grids() {
        QFETCH(QString, kind);
        QFETCH(double, width);
        QFETCH(int, columns);
        QFETCH(double, tileWidth);
        const ShopGrid grid = kind == u"tv"       ? tvShopGrid(width)
                              : kind == u"status" ? shopStatusGrid(width)
                                                  : shopItemGrid(width, kind == u"desktop");
        QCOMPARE(grid.columns, columns);
        QCOMPARE(grid.tileWidth, tileWidth);
    }

    void aRowsGearIsItsItemsElseItsPet() {
        const QJsonObject pet{{"id", "bach-ho-con"}, {"title", "Bạch Hổ Con"}, {"image", "/images/shop/bach-ho-con.png"}};
        const QJsonObject sword{{"id", "thanh-van-kiem"}, {"title", "Thanh Vân Kiếm"}, {"image", "/images/shop/thanh-van-kiem.png"}};
        const LeaderboardEntry both = LeaderboardEntry::fromJson({{"rank", 1}, {"pet", pet}, {"items", QJsonArray{sword}}});
        QCOMPARE(leaderboardGear(both).size(), 1);
        QCOMPARE(leaderboardGear(both).first().id, u"thanh-van-kiem"_s);
        // "items" can also be a bare count. A count carries no titles or images to show, so the
        // row falls back to the pet; with no pet either, as below, the gear is empty.
        const LeaderboardEntry counted = LeaderboardEntry::fromJson({{"rank", 2}, {"pet", pet}, {"items", 3}});
        QCOMPARE(leaderboardGear(counted).size(), 1);
        QCOMPARE(leaderboardGear(counted).first().id, u"bach-ho-con"_s);
        const LeaderboardEntry bare = LeaderboardEntry::fromJson({{"rank", 3}, {"items", 3}});
        QVERIFY(leaderboardGear(bare).isEmpty());
    }
};

QTEST_MAIN(TestShopLayout)
#include "tst_shop_layout.moc"
