// The shop page in the routed application against the stand-in: the switch, a signed-out visit, the
// tabs, the bag, the item zoom and the TV dialogs and view.

#include "features/shop/shop_providers.h"
#include "shop_page_stand.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::Literals::StringLiterals;
using test::ShopPageStand;

namespace {

const QString kItemsPath = u"/api/v1/shop/items"_s;
const QString kMePath = u"/api/v1/shop/me"_s;

// Runs a ShopDialogs call (`root` is the window's root item) in the page's engine; the probe's `done` turns
// true, and its `result` holds the answer, once the call's promise settles.
QObject* callDialog(ShopPageStand& stand, const QString& call) {
    QQmlComponent component(stand.view->engine());
    // The call's text is pasted into run, so `root` in it names that function's parameter. then
    // sets result before done, so a test that has seen done may read result.
    component.setData(("import QtQuick\nimport Tavirelo\nQtObject { property bool done: false; property var result\n"
                       "function run(root) { " + call + ".then(r => { result = r; done = true }) } }").toUtf8(),
                      QUrl(u"qrc:/probe.qml"_s));
    QObject* probe = component.create();
    if (!probe) qWarning() << component.errorString();
    // The view owns the probe, so it outlives this function and its local component, and a test
    // can poll it for as long as the stand exists.
    probe->setParent(stand.view.get());
    // An untyped QML function parameter arrives as a QVariant, so the root item is wrapped to
    // match the signature of run.
    QMetaObject::invokeMethod(probe, "run", Q_ARG(QVariant, QVariant::fromValue<QObject*>(stand.view->rootObject())));
    return probe;
}

}  // namespace

// Tests reach items by name, so renaming one in the QML breaks them. Those about the dialogs alone
// open the page with the shop switched off and call the dialog through callDialog.
class TestShopScreen : public QObject {
    Q_OBJECT

private slots:
    void aShopSwitchedOffIsComing() {
        ShopPageStand stand(layout::DeviceKind::desktop, {}, {}, false);
        stand.open(u"/tu-bao-cac"_s, {1280, 800});
        QTRY_VERIFY(stand.shown(u"shop-closed"_s));
        QVERIFY(!stand.shown(u"shop-tabs"_s));
        // A closed shop does not ask for the catalogue at all.
        QCOMPARE(stand.count(kItemsPath), 0);
    }

    void signedOutEveryCardAsksToSignIn() {
        ShopPageStand stand(layout::DeviceKind::handheld);
        stand.open(u"/tu-bao-cac"_s, {400, 860});
        QTRY_VERIFY(stand.shown(u"shop-login-card"_s));
        QVERIFY(!stand.shown(u"shop-fund"_s));
        QVERIFY(!stand.shown(u"shop-tab-__inventory"_s));
        QVERIFY(stand.shown(u"shop-tab-__top"_s));
        for (const QString& id : {u"thanh-van-kiem"_s, u"tu-kim-ho-lo"_s, u"can-khon-kinh"_s})
            QCOMPARE(stand.find(u"shop-item-"_s + id)->property("view").toMap().value(u"label"_s).toString(), u"Đăng nhập"_s);
        // The card's button leads a signed-out user to the sign-in page instead of asking to buy.
        stand.click(u"shop-item-action-thanh-van-kiem"_s);
        QTRY_COMPARE(stand.appRouter->location(), u"/dang-nhap"_s);
    }

    void withoutCategoriesOnlyTheLeaderboardIsLeft() {
        ShopPageStand stand(layout::DeviceKind::desktop);
        // With no category tab, and no bag for a signed-out user, the leaderboard is both the one
        // tab left and the open one, so its rows show without a click on it.
        stand.answer(kItemsPath, QJsonObject{{"categories", QJsonArray()}});
        stand.open(u"/tu-bao-cac"_s, {1280, 800});
        QTRY_VERIFY(stand.shown(u"shop-tab-__top"_s));
        QCOMPARE(stand.countNamed(u"shop-tab-__top"_s), 1);
        QCOMPARE(stand.find(u"shop-tabs"_s)->property("tabs").toList().size(), 1);
        QTRY_VERIFY(stand.shown(u"ranking-users"_s));
    }

    void theBagWearsAndSaysSo() {
        ShopPageStand stand = ShopPageStand::cultivator();
        stand.open(u"/tu-bao-cac"_s, {1280, 900});
        QTRY_VERIFY(stand.shown(u"shop-status"_s));
        QCOMPARE(stand.text(u"shop-linhthach"_s), u"350"_s);
        stand.click(u"shop-tab-__inventory"_s);
        QTRY_VERIFY(stand.shown(u"shop-inventory-toggle-tu-kim-ho-lo"_s));
        stand.click(u"shop-inventory-toggle-tu-kim-ho-lo"_s);
        QTRY_COMPARE(stand.text(u"kx-snack-bar"_s), u"Đã mặc Tử Kim Hồ Lô."_s);
        // One read when the page opened and one after the item was put on.
        QTRY_COMPARE(stand.count(kMePath), 2);
    }

    void aBagThatFailsThenLoadsEmpty() {
        ShopPageStand stand(layout::DeviceKind::desktop, u"thuha.le@tavirelo.test"_s, u"ThuHa@Sakura99"_s);
        // The user's state fails while the catalogue, a separate request, goes through. So the
        // bag's tab and the item cards are there and just the status is missing.
        stand.answer(kMePath, QJsonObject{{"error", QJsonObject{{"code", "SERVER_ERROR"}, {"message", "Máy chủ lỗi."}}}}, 500);
        stand.open(u"/tu-bao-cac"_s, {1280, 900});
        QTRY_VERIFY(stand.shown(u"shop-tab-__inventory"_s));
        QVERIFY(!stand.shown(u"shop-status"_s));  // the catalogue still shows
        QVERIFY(stand.shown(u"shop-item-thanh-van-kiem"_s));
        stand.click(u"shop-tab-__inventory"_s);
        QTRY_VERIFY(stand.shown(u"shop-inventory-error"_s));
        // The 500 answer is lifted before the retry, which then gets the server's own answer for
        // this user, an empty bag.
        stand.server().clearFaults();
        stand.click(u"kx-retry"_s);
        QTRY_VERIFY(stand.shown(u"shop-inventory-empty"_s));
    }

    void theZoomShowsOnlyWhatTheItemHas_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<qreal>("side");
        // The side grows with the window, but not in proportion: from the medium to the large
        // window the height goes from 400 to 1000, 2.5 times, and the side from 336 to 480, less
        // than 1.5 times.
        QTest::newRow("small") << QSize(300, 260) << qreal(220);
        QTest::newRow("medium") << QSize(800, 400) << qreal(336);
        QTest::newRow("large") << QSize(1400, 1000) << qreal(480);
    }
    void theZoomShowsOnlyWhatTheItemHas() {
        QFETCH(QSize, window);
        QFETCH(qreal, side);
        ShopPageStand stand(layout::DeviceKind::desktop, {}, {}, false);
        stand.open(u"/tu-bao-cac"_s, window);
        QTRY_VERIFY(stand.shown(u"shop-closed"_s));
        // A description of spaces, an empty subtitle and a detail that is not given are three
        // forms of nothing to show, and none may leave a line behind.
        QObject* call = callDialog(stand, u"ShopDialogs.showShopItemZoom(root, null, 'Thanh Vân Kiếm', { description: '   ', subtitle: '' })"_s);
        QTRY_VERIFY(stand.shown(u"shop-item-zoom-viewer"_s));
        QCOMPARE(stand.find(u"shop-item-zoom-viewer"_s)->width(), side);
        QCOMPARE(stand.text(u"shop-item-zoom-title"_s), u"Thanh Vân Kiếm"_s);
        QVERIFY(!stand.shown(u"shop-item-zoom-description"_s));
        QVERIFY(!stand.shown(u"shop-item-zoom-subtitle"_s));
        QVERIFY(!stand.shown(u"shop-item-zoom-detail"_s));
        QVERIFY(stand.shown(u"shop-picture-title"_s));  // no picture: its title stands in
        QTest::mouseClick(stand.view.get(), Qt::LeftButton, {}, QPoint(2, 2));  // a tap outside
        QTRY_VERIFY(call->property("done").toBool());
        // The promise may settle before the viewer is off the screen. Waiting here keeps the next
        // check for the viewer from finding the old one.
        QTRY_VERIFY(!stand.shown(u"shop-item-zoom-viewer"_s));

        call = callDialog(stand, u"ShopDialogs.showShopItemZoom(root, null, 'Thanh Vân Kiếm')"_s);
        QTRY_VERIFY(stand.shown(u"shop-item-zoom-viewer"_s));
        stand.press(Qt::Key_Escape);  // Back
        QTRY_VERIFY(call->property("done").toBool());
    }

    void aTvItemWithoutAnActionOnlyCloses() {
        ShopPageStand stand(layout::DeviceKind::tv, {}, {}, false);
        stand.open(u"/tu-bao-cac"_s, {1280, 720});
        QTRY_VERIFY(stand.shown(u"tv-shop-closed"_s));
        QObject* call = callDialog(stand, u"ShopDialogs.showTvShopItemDialog(root, null, 'Bạch Hổ Con', { note: 'Cần 200 linh thạch.' })"_s);
        // Keys go to the focused item, so the focus is awaited before a key is pressed. Without a
        // primaryLabel there is no primary button, and the focus falls on close.
        QTRY_COMPARE(stand.focused(), u"tv-shop-dialog-close"_s);
        QVERIFY(!stand.shown(u"tv-shop-dialog-primary"_s));
        QCOMPARE(stand.text(u"tv-shop-dialog-note"_s), u"Cần 200 linh thạch."_s);
        stand.press(Qt::Key_Return);
        QTRY_VERIFY(call->property("done").toBool());
        QCOMPARE(call->property("result").toBool(), false);

        // The same dialog is left by Back here and by Return on the primary button below. The
        // first gives false and the second true, so the result tells the caller whether the user
        // accepted.
        call = callDialog(stand, u"ShopDialogs.showTvShopItemDialog(root, null, 'Bạch Hổ Con', { primaryLabel: 'Sử dụng' })"_s);
        QTRY_COMPARE(stand.focused(), u"tv-shop-dialog-primary"_s);
        stand.press(Qt::Key_Escape);  // Back
        QTRY_VERIFY(call->property("done").toBool());
        QCOMPARE(call->property("result").toBool(), false);

        call = callDialog(stand, u"ShopDialogs.showTvShopItemDialog(root, null, 'Bạch Hổ Con', { primaryLabel: 'Sử dụng' })"_s);
        QTRY_COMPARE(stand.focused(), u"tv-shop-dialog-primary"_s);
        stand.press(Qt::Key_Return);
        QTRY_VERIFY(call->property("done").toBool());
        QCOMPARE(call->property("result").toBool(), true);
    }

    void anEmptyGearListFocusesClose() {
        ShopPageStand stand(layout::DeviceKind::tv, {}, {}, false);
        stand.open(u"/tu-bao-cac"_s, {1280, 720});
        QTRY_VERIFY(stand.shown(u"tv-shop-closed"_s));
        QObject* call = callDialog(stand, u"ShopDialogs.showTvGearDialog(root, '', [], 'bạn')"_s);
        // With no gear to land on, the focus must go to close, or Return would have nothing to act
        // on.
        QTRY_COMPARE(stand.focused(), u"tv-shop-gear-close"_s);
        stand.press(Qt::Key_Return);
        QTRY_VERIFY(call->property("done").toBool());
    }

    void theTvShopOpensNoBagCardWhileAnItemIsBusy() {
        ShopPageStand stand = ShopPageStand::cultivator(layout::DeviceKind::tv);
        stand.open(u"/tu-bao-cac"_s, {1280, 720});
        QTRY_VERIFY(stand.shown(u"tv-shop-tab-__inventory"_s));
        stand.click(u"tv-shop-tab-__inventory"_s);
        QTRY_VERIFY(stand.shown(u"tv-shop-inv-tu-kim-ho-lo"_s));
        // A purchase that takes its time keeps an item busy.
        stand.server().addFault({{"path", "/api/v1/shop/buy"}, {"kind", "delay"}, {"delayMs", 1500}});
        // The page's model is taken from the view and called directly, so the purchase starts
        // without a dialog of its own on the screen.
        QObject* page = stand.find(u"tv-shop"_s)->property("page").value<QObject*>();
        QVERIFY(page);
        ShopItem pill;
        pill.id = u"tu-linh-dan"_s;
        pill.title = u"Tụ Linh Đan"_s;
        // Q_ARG passes the type's name as text, so it is spelled with its namespace to match the
        // method's parameter type.
        QMetaObject::invokeMethod(page, "buy", Q_ARG(tavirelo::ShopItem, pill));
        QCOMPARE(page->property("busyItemId").toString(), u"tu-linh-dan"_s);
        stand.click(u"tv-shop-inv-tu-kim-ho-lo"_s);
        // A dialog that must not open cannot be awaited. 100 ms gives a wrong one time to appear
        // and is well short of the 1,500 ms purchase, so the item is still busy at the check.
        QTest::qWait(100);
        QVERIFY(!stand.shown(u"tv-shop-dialog-title"_s));
        QTRY_VERIFY_WITH_TIMEOUT(page->property("busyItemId").toString().isEmpty(), 5000);
        // The purchase re-reads the bag, which lays its cards out anew.
        QTRY_VERIFY(stand.shown(u"tv-shop-inv-tu-linh-dan"_s)
                    && stand.rectOf(u"tv-shop-inv-tu-linh-dan"_s).x() > stand.rectOf(u"tv-shop-inv-tu-kim-ho-lo"_s).x());
        // The same click as before now opens the dialog, so it was the busy item that held it
        // back. It comes after the wait for the new card because the new layout can move the card
        // being clicked.
        stand.click(u"tv-shop-inv-tu-kim-ho-lo"_s);
        QTRY_COMPARE(stand.text(u"tv-shop-dialog-title"_s), u"Tử Kim Hồ Lô"_s);
    }
};

QTEST_MAIN(TestShopScreen)
#include "tst_shop_screen.moc"
