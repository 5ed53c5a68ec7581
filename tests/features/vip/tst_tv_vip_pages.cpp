// The TV layout's VIP pages in the routed application against the stand-in, driven by keys: the buy page
// with buying switched off and with plans under focus, the payment page running out, recreated, failed and
// paid, and the TV payment history.

#include "vip_page_stand.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::vip;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;
using test::VipPageStand;
using test::waitForTask;

namespace {

const QSize kTv{1280, 720};

// Gives an empty string while no item has the focus, so the QTRY checks can call it before the
// page has settled its focus.
QString focusedName(VipPageStand& stand) {
    QQuickItem* item = stand.view->activeFocusItem();
    return item ? item->objectName() : QString();
}

void key(VipPageStand& stand, Qt::Key which) { QTest::keyClick(stand.view.get(), which); }

// The virtual clock moved on, then the answers it set off let in.
void passTime(VipPageStand& stand, std::chrono::milliseconds by) {
    stand.clock().advance(by);
    // Real time, for replies that travel through the event loop. It promises no particular reply,
    // so checks that need one use the QTRY macros afterwards.
    QTest::qWait(20);
}

}  // namespace

class TestTvVipPages : public QObject {
    Q_OBJECT

private slots:
    // The `false` switches buying off. The 5 s are well past the 700 ms rest, so a plan that was
    // still selected behind the card would have made its order by then.
    void buyingSwitchedOffShowsTheVipCardAndNeverOrders() {
        VipPageStand stand(layout::DeviceKind::tv, false);
        stand.open(u"/mua-vip"_s, kTv);
        QTRY_VERIFY(stand.shown(u"tv-buy-vip-off"_s));
        QCOMPARE(stand.text(u"tv-vip-card-title"_s), u"Chưa có VIP"_s);
        QVERIFY(!stand.shown(u"tv-plan-6"_s));
        passTime(stand, 5s);
        QCOMPARE(stand.creates(), 0);
    }

    void theFocusedPlanGetsItsOrderOnceFocusRests() {
        VipPageStand stand(layout::DeviceKind::tv);
        stand.open(u"/mua-vip"_s, kTv);
        QTRY_COMPARE(focusedName(stand), u"tv-plan-6"_s);
        QCOMPARE(stand.text(u"tv-buy-vip-status"_s), u"Đang tạo mã thanh toán…"_s);
        QVERIFY(stand.shown(u"tv-pay-qr-spinner"_s));
        // 699 ms and then 1 ms meet the controller's 700 ms rest from both sides: no order just
        // before it, one order on it.
        passTime(stand, 699ms);
        QCOMPARE(stand.creates(), 0);
        passTime(stand, 1ms);
        // The prefix ends at the first digit of the countdown, since the digits after it depend on
        // how much time has passed.
        QTRY_VERIFY(stand.text(u"tv-buy-vip-status"_s).startsWith(u"Đang chờ thanh toán · mã hết hạn sau 1"_s));
        QCOMPARE(stand.creates(), 1);
        QCOMPARE(stand.server().lastRequestBody(VipPageStand::kCreatePath).value("months").toInt(), 6);
        QCOMPARE(stand.text(u"tv-buy-vip-price"_s), u"120.000 đ"_s);
        // Down past the one-year plan and straight back: no order for a plan passed over.
        key(stand, Qt::Key_Down);
        QCOMPARE(focusedName(stand), u"tv-plan-12"_s);
        QCOMPARE(stand.text(u"tv-buy-vip-price"_s), u"220.000 đ"_s);
        // 300 ms is less than the rest, so the one-year plan makes no order although its price is
        // already shown.
        passTime(stand, 300ms);
        key(stand, Qt::Key_Up);
        QCOMPARE(focusedName(stand), u"tv-plan-6"_s);
        passTime(stand, 1s);
        QCOMPARE(stand.creates(), 1);  // the six-month order came back from the cache
        key(stand, Qt::Key_Up);
        QCOMPARE(focusedName(stand), u"tv-plan-1"_s);
        passTime(stand, 700ms);
        QTRY_COMPARE(stand.creates(), 2);
    }

    void aRunOutCodeOffersANewOneThatKeepsTheTitleFlag() {
        VipPageStand stand(layout::DeviceKind::tv);
        // A page has to lie beneath the payment page, so that the page count at the end can tell
        // replacing from pushing.
        stand.open(u"/"_s, kTv);
        const PaymentCreateResult order = stand.order(1);
        stand.appRouter->push(paymentPath(order.orderCode, true), QJSValue());
        QTRY_VERIFY(stand.shown(u"tv-pay-stage-false-true"_s));
        QTRY_COMPARE(focusedName(stand), u"tv-pay-back"_s);
        QVERIFY(stand.text(u"tv-pay-status"_s).startsWith(u"Đang chờ thanh toán · mã hết hạn sau "_s));
        // To the second of the expiry; the service still says pending.
        passTime(stand, std::chrono::milliseconds(stand.clock().nowUtc().msecsTo(order.expiresAt)) + 1s);
        QTRY_VERIFY(stand.shown(u"tv-pay-recreate"_s));
        QCOMPARE(stand.text(u"tv-pay-status"_s), u"Mã QR đã hết hạn. Tạo lại mã để thanh toán tiếp."_s);
        QTRY_COMPARE(focusedName(stand), u"tv-pay-recreate"_s);
        stand.settle(order.orderCode, u"EXPIRED"_s);  // else the service hands the same order back
        // Return goes to the item with the focus, so the focus check on the recreate button above
        // is also what makes this key press start the new order.
        key(stand, Qt::Key_Return);
        QTRY_VERIFY(stand.appRouter->location() != paymentPath(order.orderCode, true));
        QVERIFY(stand.appRouter->location().endsWith(u"&from=movie"_s));
        QCOMPARE(stand.appRouter->pages().size(), 2);  // in the page's place: the page beneath stays
        // The new order's code is known only to the application, so it is read back from the
        // location it moved to.
        const QString code = QUrlQuery(QUrl(stand.appRouter->location()).query()).queryItemValue(u"order"_s);
        QTRY_COMPARE(stand.text(u"tv-pay-order"_s), u"Mã đơn: "_s + code);
    }

    void backAfterPayingLeavesAsPaid() {
        VipPageStand stand(layout::DeviceKind::tv);
        stand.open(u"/"_s, kTv);
        const PaymentCreateResult order = stand.order(6);
        // Empty until the page is popped, which keeps "still open" apart from a page that was
        // popped without a value.
        std::optional<QVariant> result;
        // The lambda captures by reference and its coroutine stays suspended until the page is
        // popped. Both the named lambda and the task must therefore outlive the wait for the
        // result; calling a temporary lambda here would leave the captures dangling.
        auto leaving = [&]() -> QCoro::Task<> { result = co_await stand.appRouter->push(paymentPath(order.orderCode, false)); };
        auto task = leaving();
        QTRY_VERIFY(stand.shown(u"tv-pay-stage-false-true"_s));
        // Settling changes the order at the service alone; the page learns of it with the next
        // poll.
        stand.settle(order.orderCode, u"PAID"_s);
        stand.poll();
        QTRY_COMPARE(focusedName(stand), u"tv-pay-done"_s);
        QCOMPARE(stand.find(u"tv-pay-done"_s)->property("label").toString(), u"Xong"_s);
        // Escape is used instead of the focused button: leaving by the back key after the payment
        // must hand `true` to whoever pushed the page, as the button would.
        key(stand, Qt::Key_Escape);
        QTRY_VERIFY(result.has_value());
        QCOMPARE(*result, QVariant(true));
    }

    void anUnknownOrderFocusesItsFirstButton() {
        VipPageStand stand(layout::DeviceKind::tv);
        stand.open(u"/thanh-toan?order=TVR0000000000"_s, kTv);
        QTRY_VERIFY(stand.shown(u"tv-pay-error"_s));
        QCOMPARE(stand.text(u"tv-pay-error-title"_s), u"Không tìm thấy đơn thanh toán"_s);
        QTRY_COMPARE(focusedName(stand), u"tv-pay-retry"_s);
        // For an unknown order the button named retry offers the plans, since asking again for the
        // same code would not help.
        QCOMPARE(stand.find(u"tv-pay-retry"_s)->property("label").toString(), u"Chọn gói VIP"_s);
    }

    void theHistoryPairsCardsAndItsBackFallsBackToTheAccount() {
        VipPageStand stand(layout::DeviceKind::tv);
        stand.open(u"/"_s, kTv);
        stand.order(6);
        // `go` instead of `push`: the home page opened earlier is not kept beneath, so back has
        // nothing to pop and leads to the account page.
        stand.appRouter->go(u"/lich-su-thanh-toan"_s);
        QTRY_VERIFY(stand.shown(u"tv-history-card"_s));
        QTRY_COMPARE(focusedName(stand), u"tv-history-summary"_s);
        QCOMPARE(stand.countNamed(u"tv-history-row"_s), 1);
        QCOMPARE(stand.countNamed(u"tv-history-card"_s), 1);
        // The list counts two entries although there is a single row of cards, so its count is not
        // the number of orders.
        QCOMPARE(stand.find(u"tv-history-list"_s)->property("count").toInt(), 2);
        stand.click(u"tv-history-back"_s);
        QTRY_COMPARE(stand.appRouter->location(), u"/tai-khoan"_s);
    }
};

// These pages need a real window and key events, hence the main function with a GUI application.
QTEST_MAIN(TestTvVipPages)
#include "tst_tv_vip_pages.moc"
