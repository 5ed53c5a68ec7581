// Screenshots of the VIP pages against the stand-in: the buy page on the desktop (its intro and its inline QR
// code) and on the phone, the payment page waiting, paid and expired, and the sidebar's VIP card (also as it
// follows a VIP account's sign-in and a paid order); a grabbed QR code decodes to the order's text.

#include "qr_reader.h"
#include "screenshot.h"
#include "vip_page_stand.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::vip;
using namespace Qt::Literals::StringLiterals;
using test::VipPageStand;
using test::waitForTask;

namespace {

QString cardTitle(const VipPageStand& stand) {
    QQuickItem* card = stand.find(u"sidebar-vip-card"_s);
    return card ? card->property("title").toString() : QString();
}

QString cardSubtitle(const VipPageStand& stand) {
    QQuickItem* card = stand.find(u"sidebar-vip-card"_s);
    return card ? card->property("subtitle").toString() : QString();
}

void shoot(VipPageStand& stand, const QString& name) {
    QTest::qWait(400);  // fonts, pictures and animations settle
    QVERIFY(!test::saveScreenshot(stand.view.get(), name).isEmpty());
}

}  // namespace

class TestVipPagesGui : public QObject {
    Q_OBJECT

private slots:
    void buyVipDesktop() {
        VipPageStand stand(layout::DeviceKind::desktop);
        stand.open(u"/mua-vip"_s, {1280, 900});
        QTRY_VERIFY(stand.shown(u"buy-vip-create-qr"_s));
        shoot(stand, u"buy-vip-desktop"_s);
        stand.click(u"buy-vip-create-qr"_s);
        QTRY_VERIFY(stand.shown(u"inline-qr"_s));
        shoot(stand, u"buy-vip-desktop-inline-qr"_s);
        const PaymentViewState order = stand.scope->read(paymentControllerProvider(
            stand.find(u"vip-inline-payment"_s)->property("orderCode").toString()));
        QCOMPARE(test::readQrCode(stand.view->grabWindow()), std::optional<QString>(order.qrCode()));

        // The countdown at zero while the last check runs.
        while (stand.clock().nowUtc().msecsTo(order.expiresAt) > 3000) stand.poll();
        stand.clock().advance(std::chrono::milliseconds(stand.clock().nowUtc().msecsTo(order.expiresAt)) + std::chrono::seconds(1));
        QTRY_COMPARE(stand.text(u"inline-status"_s), u"Mã đã hết hạn. Đang kiểm lại đơn lần cuối."_s);
        QVERIFY(stand.rectOf(u"vip-inline-payment"_s).contains(stand.rectOf(u"inline-status"_s)));
        shoot(stand, u"buy-vip-desktop-inline-last-check"_s);
    }

    void buyVipPhone() {
        VipPageStand stand;
        stand.open(u"/mua-vip"_s, {400, 860});
        QTRY_VERIFY(stand.shown(u"buy-vip-plan-6"_s));
        shoot(stand, u"buy-vip-phone"_s);
    }

    void paymentPages() {
        VipPageStand stand;
        stand.open(u"/"_s, {400, 860});
        const PaymentCreateResult order = stand.order(6);
        stand.appRouter->go(paymentPath(order.orderCode, false));
        QTRY_VERIFY(stand.shown(u"payment-countdown"_s));
        shoot(stand, u"payment-phone-waiting"_s);
        QCOMPARE(test::readQrCode(stand.view->grabWindow()), std::optional<QString>(*order.qrCode));

        while (stand.clock().nowUtc().msecsTo(order.expiresAt) > 3000) stand.poll();
        stand.clock().advance(std::chrono::milliseconds(stand.clock().nowUtc().msecsTo(order.expiresAt)) + std::chrono::seconds(1));
        QTRY_VERIFY(stand.shown(u"payment-qr-placeholder"_s));
        shoot(stand, u"payment-expired"_s);

        stand.showPaid(stand.order(6).orderCode);
        shoot(stand, u"payment-paid"_s);
    }

    void sidebarVipCard() {
        VipPageStand stand(layout::DeviceKind::desktop);
        stand.open(u"/"_s, {1280, 720});
        QTRY_VERIFY(stand.shown(u"sidebar-vip-card"_s));
        QCOMPARE(cardTitle(stand), u"Lên VIP"_s);
        QCOMPARE(cardSubtitle(stand), u"Xem và tải phim 4K · từ 22.000 đ/tháng"_s);
        QVERIFY(!test::saveScreenshot(stand.view.get(), u"sidebar-vip-card"_s).isEmpty());
    }

    // The card follows the session during the run: a VIP account signing in, and an order paid.
    void theSidebarCardFollowsTheSession() {
        VipPageStand stand(layout::DeviceKind::desktop);
        stand.open(u"/"_s, {1280, 720});
        QTRY_COMPARE(cardTitle(stand), u"Lên VIP"_s);
        auth::SessionController* session = stand.scope->notifier(auth::sessionControllerProvider);
        waitForTask(session->logout());
        waitForTask(session->login(u"minhkhang.tran@tavirelo.test"_s, u"KhangXemPhim2024"_s));
        stand.appRouter->go(u"/"_s);
        QTRY_COMPARE(cardTitle(stand), u"VIP"_s);
        QVERIFY(cardSubtitle(stand).startsWith(u"Hết hạn "_s));
        shoot(stand, u"sidebar-vip-card-vip"_s);

        // A new account pays an order: back home, the card says VIP.
        waitForTask(session->logout());
        waitForTask(session->login(stand.session.s.newAccount(), test::AuthStand::kPassword));
        stand.appRouter->go(u"/"_s);
        QTRY_COMPARE(cardTitle(stand), u"Lên VIP"_s);
        stand.showPaid(stand.order(6).orderCode);
        stand.click(u"payment-done"_s);
        QTRY_VERIFY(stand.shown(u"sidebar-vip-card"_s));
        QTRY_COMPARE(cardTitle(stand), u"VIP"_s);
        QVERIFY(cardSubtitle(stand).startsWith(u"Hết hạn "_s));
        shoot(stand, u"sidebar-vip-card-paid"_s);
        const QRectF card = stand.rectOf(u"sidebar-vip-card"_s);
        QVERIFY(card.isValid() && card.bottom() <= 720 && card.left() >= 0);
    }
};

QTEST_MAIN(TestVipPagesGui)
#include "tst_vip_pages_gui.moc"
