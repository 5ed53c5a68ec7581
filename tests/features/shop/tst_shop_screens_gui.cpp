// Screenshots of the shop and donation pages against the stand-in: the shop on the desktop, the bag on the
// phone, the leaderboard, an item enlarged, the donation form, its QR code and a closed fund, and both TV
// views.

#include "screenshot.h"
#include "shop_page_stand.h"
#include "visible_item.h"

#include <QtTest/QtTest>

#include <algorithm>

using namespace tavirelo;
using namespace Qt::Literals::StringLiterals;
using test::ShopPageStand;

namespace {

void shoot(ShopPageStand& stand, const QString& name) {
    QTest::qWait(500);  // fonts, pictures and animations settle
    QVERIFY(!test::saveScreenshot(stand.view.get(), name).isEmpty());
}

}  // namespace

class TestShopScreensGui : public QObject {
    Q_OBJECT

private slots:
    void shopDesktop() {
        ShopPageStand stand = ShopPageStand::cultivator();
        stand.open(u"/tu-bao-cac"_s, {1280, 900});
        QTRY_VERIFY(stand.shown(u"shop-status"_s));
        QTRY_VERIFY(stand.shown(u"shop-item-thanh-van-kiem"_s));
        shoot(stand, u"shop-desktop"_s);
        stand.click(u"shop-tab-__top"_s);
        QTRY_VERIFY(stand.shown(u"leaderboard-explanation"_s));
        shoot(stand, u"shop-top"_s);
        stand.click(u"shop-tab-phap-bao"_s);
        QTRY_VERIFY(stand.shown(u"shop-item-zoom-tu-kim-ho-lo"_s));
        stand.click(u"shop-item-zoom-tu-kim-ho-lo"_s);
        QTRY_VERIFY(stand.shown(u"shop-item-zoom-close"_s));
        shoot(stand, u"shop-zoom"_s);
    }

    // The leaderboard tab as the shop draws it: points with " tu vi" over the gear count, the own row in the
    // own-row colour, no avatar; one column 8 apart on the phone, two 16 apart on the desktop.
    void shopTopTab_data() {
        QTest::addColumn<layout::DeviceKind>("kind");
        QTest::addColumn<QSize>("size");
        QTest::newRow("phone") << layout::DeviceKind::handheld << QSize(400, 860);
        QTest::newRow("desktop") << layout::DeviceKind::desktop << QSize(1280, 900);
    }
    void shopTopTab() {
        QFETCH(layout::DeviceKind, kind);
        QFETCH(QSize, size);
        ShopPageStand stand = ShopPageStand::cultivator(kind);
        stand.open(u"/tu-bao-cac"_s, size);
        QTRY_VERIFY(stand.shown(u"shop-tab-__top"_s));
        // The tab the strip's tap gives; on the phone it may lie past the strip's scrolled edge.
        QMetaObject::invokeMethod(stand.find(u"shop-tabs"_s), "selected", Q_ARG(QString, u"__top"_s));
        QTRY_VERIFY(stand.shown(u"shop-top-me"_s));
        QQuickItem* me = stand.find(u"shop-top-me"_s);
        QCOMPARE(me->property("color").value<QColor>(), QColor(u"#ff2a2611"_s));
        QVERIFY(stand.find(me, u"leaderboard-points"_s)->property("text").toString().endsWith(u" tu vi"_s));
        QVERIFY(stand.find(me, u"leaderboard-item-count"_s)->property("text").toString().endsWith(u" pháp bảo"_s));
        QVERIFY(!stand.find(me, u"leaderboard-initials"_s));
        // Read again until the rows are laid out: the list places them once their content has arrived.
        const auto rows = [&] {
            QList<QRectF> found;
            for (const QString& name : {u"leaderboard-row"_s, u"shop-top-me"_s})
                for (QQuickItem* row : test::visibleNamedItems(stand.view->contentItem(), name))
                    found.append(row->mapRectToScene(row->boundingRect()));
            std::sort(found.begin(), found.end(), [](const QRectF& a, const QRectF& b) {
                return std::pair(a.top(), a.left()) < std::pair(b.top(), b.left());
            });
            return found;
        };
        QTRY_VERIFY(rows().size() >= 3);
        if (kind == layout::DeviceKind::handheld) {
            QTRY_COMPARE(rows()[1].top() - rows()[0].bottom(), 8.0);
        } else {
            QTRY_COMPARE(rows()[1].left() - rows()[0].right(), 16.0);
            QTRY_COMPARE(rows()[2].top() - std::max(rows()[0].bottom(), rows()[1].bottom()), 8.0);  // below the line's taller row
        }
        shoot(stand, kind == layout::DeviceKind::handheld ? u"shop-top-phone"_s : u"shop-top-desktop"_s);
    }

    void shopPhoneBag() {
        ShopPageStand stand = ShopPageStand::cultivator(layout::DeviceKind::handheld);
        stand.open(u"/tu-bao-cac"_s, {400, 860});
        QTRY_VERIFY(stand.shown(u"shop-tab-__inventory"_s));
        stand.click(u"shop-tab-__inventory"_s);
        QTRY_VERIFY(stand.shown(u"shop-inventory-toggle-tu-kim-ho-lo"_s));
        shoot(stand, u"shop-phone-bag"_s);
    }

    void donatePages() {
        ShopPageStand stand(layout::DeviceKind::desktop, u"thuha.le@tavirelo.test"_s, u"ThuHa@Sakura99"_s);
        stand.open(u"/donate"_s, {1280, 900});
        QTRY_VERIFY(stand.shown(u"donate-quick-50000"_s));
        stand.click(u"donate-quick-50000"_s);
        shoot(stand, u"donate-form"_s);
        stand.click(u"donate-create"_s);
        QTRY_VERIFY(stand.shown(u"donate-qr"_s));
        shoot(stand, u"donate-qr"_s);
    }

    void donateClosed() {
        ShopPageStand stand(layout::DeviceKind::handheld);
        stand.answer(u"/api/v1/donate"_s, QJsonObject{{"open", false}, {"closedReason", "goal_reached"}, {"goalVnd", 50000000},
                                                      {"raisedVnd", 50000000}, {"percent", 100}, {"goalUsd", 2000}, {"donors", 214}});
        stand.open(u"/donate"_s, {400, 860});
        QTRY_VERIFY(stand.shown(u"donate-closed"_s));
        shoot(stand, u"donate-closed"_s);
    }

    void tvViews() {
        ShopPageStand stand = ShopPageStand::cultivator(layout::DeviceKind::tv);
        stand.open(u"/tu-bao-cac"_s, {1280, 720});
        QTRY_VERIFY(stand.shown(u"tv-shop-item-thanh-van-kiem"_s));
        // The first card of the row holds the focus: its ring and scale reach past the grid's left edge.
        stand.find(u"tv-shop-item-thanh-van-kiem"_s)->forceActiveFocus();
        QTRY_COMPARE(stand.focused(), u"tv-shop-item-thanh-van-kiem"_s);
        shoot(stand, u"tv-shop"_s);
        stand.appRouter->go(u"/donate"_s);
        QTRY_VERIFY(stand.shown(u"tv-donate-create"_s));
        shoot(stand, u"tv-donate"_s);
    }
};

QTEST_MAIN(TestShopScreensGui)
#include "tst_shop_screens_gui.moc"
