// Screenshots of the payment history (desktop, phone, TV), the VIP reminder (overlay and TV dialog) and the
// TV buy and payment pages; the TV's grabbed QR codes decode to the order's text.

#include "qr_reader.h"
#include "screenshot.h"
#include "vip_page_stand.h"
#include "vip_reminder_stand.h"

#include <QtTest/QtTest>

#include <time.h>

using namespace tavirelo;
using namespace tavirelo::vip;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;
using test::VipPageStand;
using test::waitForTask;

namespace {

// This account already has paid and expired orders, which gives the history pictures more than one
// state to show.
const QString kKhang = u"minhkhang.tran@tavirelo.test"_s;
const QString kKhangPassword = u"KhangXemPhim2024"_s;

// QVERIFY returns from this helper only. A failed save marks the test as failed, but the calling
// test goes on with its next line.
void shoot(QQuickWindow* window, const QString& name) {
    QTest::qWait(400);  // fonts, pictures and animations settle
    QVERIFY(!test::saveScreenshot(window, name).isEmpty());
}

}  // namespace

class TestVipHistoryGui : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, so local times in the pictures do not depend on the
    // machine's zone. `tzset` makes the C library take up the changed variable.
    void initTestCase() {
        qputenv("TZ", "Asia/Ho_Chi_Minh");
        tzset();
    }
    // Counterpart of `keepNewDatabase` in the reminder test: what was kept open for a stand is
    // closed after the last test.
    void cleanupTestCase() { test::closeKeptDatabases(); }

    // The first two kinds share a card name while the TV has its own, so the name to wait for is
    // part of the row.
    void paymentHistory_data() {
        QTest::addColumn<layout::DeviceKind>("kind");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("card");
        QTest::newRow("desktop") << layout::DeviceKind::desktop << QSize(1280, 860) << u"payment-history-desktop"_s << u"payment-order-card"_s;
        QTest::newRow("phone") << layout::DeviceKind::handheld << QSize(400, 860) << u"payment-history-phone"_s << u"payment-order-card"_s;
        QTest::newRow("tv") << layout::DeviceKind::tv << QSize(1280, 720) << u"tv-payment-history"_s << u"tv-history-card"_s;
    }
    void paymentHistory() {
        QFETCH(layout::DeviceKind, kind);
        QFETCH(QSize, size);
        QFETCH(QString, card);
        VipPageStand stand(kind);
        waitForTask(stand.session.s.auth.login(kKhang, kKhangPassword));
        stand.open(u"/"_s, size);
        // Made before the history opens, so that the page's first load already holds it.
        stand.order(6);  // one waiting order besides the account's paid and expired ones
        stand.appRouter->go(u"/lich-su-thanh-toan"_s);
        // The card shows that the orders have arrived; the wait inside `shoot` is for drawing
        // alone.
        QTRY_VERIFY(stand.shown(card));
        QFETCH(QString, name);
        shoot(stand.view.get(), name);
    }

    void vipReminder() {
        test::ReminderStand stand(test::keepNewDatabase(), test::remindedUser(u"vip-d3"_s, VipReminderStage::d3), true,
                                  layout::DeviceKind::desktop, {1280, 800});
        QTRY_VERIFY(stand.shown(u"vip-reminder-overlay"_s));
        shoot(&stand.view->window(), u"vip-reminder"_s);
    }

    // The focus has to be on the plan before the clock moves, because the rest that leads to the
    // order starts with the selection. The 700 ms then complete it and the QR code appears.
    void tvVipReminder() {
        test::TvReminderStand tv;
        QTRY_COMPARE(tv.stand->focused(), u"tv-reminder-plan-6"_s);
        tv.scheduler.advance(700ms);
        QTRY_VERIFY(tv.stand->shown(u"tv-qr"_s));
        shoot(&tv.stand->view->window(), u"tv-vip-reminder"_s);
        const QString qr = tv.stand->shown(u"tv-qr"_s)->property("text").toString();
        // Decodes a fresh grab of the window and compares it with the text the item was given, so
        // size, contrast or clipping that makes the code unreadable fails here.
        QCOMPARE(test::readQrCode(tv.stand->view->window().grabWindow()), std::optional<QString>(qr));
    }

    void tvBuyVip() {
        VipPageStand stand(layout::DeviceKind::tv);
        stand.open(u"/mua-vip"_s, {1280, 720});
        // The focus item is tested for null first because QTRY_VERIFY evaluates this repeatedly,
        // also before anything has the focus.
        QTRY_VERIFY(stand.view->activeFocusItem() && stand.view->activeFocusItem()->objectName() == u"tv-plan-6"_s);
        stand.clock().advance(700ms);
        QTRY_VERIFY(stand.shown(u"tv-qr"_s));
        shoot(stand.view.get(), u"tv-buy-vip"_s);
        const QString qr = stand.find(u"tv-qr"_s)->property("text").toString();
        QVERIFY(qr.startsWith(u"000201"_s));
        QCOMPARE(test::readQrCode(stand.view->grabWindow()), std::optional<QString>(qr));
    }

    void tvPayment() {
        VipPageStand stand(layout::DeviceKind::tv);
        stand.open(u"/"_s, {1280, 720});
        const PaymentCreateResult order = stand.order(6);
        stand.appRouter->go(paymentPath(order.orderCode, true));
        QTRY_VERIFY(stand.shown(u"tv-qr"_s));
        shoot(stand.view.get(), u"tv-payment"_s);
        // Compared with the service's own reply instead of the item's property, so this also
        // covers the way of the text from the order to the page. No clock step is needed, as the
        // order exists before the page opens.
        QCOMPARE(test::readQrCode(stand.view->grabWindow()), std::optional<QString>(*order.qrCode));
    }
};

QTEST_MAIN(TestVipHistoryGui)
#include "tst_vip_history_gui.moc"
