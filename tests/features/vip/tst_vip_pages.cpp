// The payment page and the buy-VIP page in the routed application against the stand-in: an order opened
// without its code, one made elsewhere, its QR code running out, a cancelled and a paid one, a new code in
// the page's place, a payment while a new code is made, a second tap, the checkout page, a new code without
// months, a closed save question; the buy page's block, its phone flow through the payment page and the
// desktop's inline panel, also at its countdown's zero.

#include "features/vip/purchase/buy_vip_page_model.h"
#include "features/vip/purchase/payment_page_model.h"
#include "features/vip/purchase/purchase_providers.h"
#include "vip_page_stand.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::vip;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;
using test::VipPageStand;
using test::waitForTask;

namespace {

// Answers as if the user had closed the save question, without asking anything.
QCoro::Task<QrSaveOutcome> cancelledSave(QString, QString) { co_return QrSaveOutcome::cancelled; }

// Pushes the location; `out` takes what its page pops with.
QCoro::Task<> pushFor(router::Router* router, QString location, std::optional<QVariant>* out) {
    *out = co_await router->push(location);
}

// Which button makes the order: the phone's "Thanh toán … bằng QR", the desktop's "Tạo mã QR" (and its
// "Tạo lại mã"), the payment page's "Tạo lại mã".
enum class Maker { phoneBuy, desktopInline, paymentPage };

// The stand-in answers the next order `ms` late.
void delayNextCreate(VipPageStand& stand, int ms) {
    // `times` is 1, so the delay hits one create and later ones answer normally. QVERIFY returns
    // from this helper only; a refused fault marks the test as failed but does not stop it.
    QVERIFY(stand.server().addFault({{"path", VipPageStand::kCreatePath}, {"kind", "delay"}, {"delayMs", ms}, {"times", 1}}) > 0);
}

// The router's stacks have ended their page transitions, so a tap lands where the page stands.
bool stacksAtRest(const VipPageStand& stand) {
    const QList<QQuickItem*> items = stand.view->contentItem()->findChildren<QQuickItem*>();
    // Matching by class name spares an include of the stack view's private header. With no stack
    // view at all the result is true, so wait for something on the page before relying on it.
    return std::none_of(items.cbegin(), items.cend(),
                        [](const QQuickItem* item) { return item->inherits("QQuickStackView") && item->property("busy").toBool(); });
}

}  // namespace

// Stands outside the unnamed namespace because the macro specialises a template of Qt's global
// namespace. QFETCH and addColumn can then carry the enum.
Q_DECLARE_METATYPE(Maker)

class TestVipPages : public QObject {
    Q_OBJECT

private slots:
    void withoutAnOrderTheNotFoundViewShowsAtOnce() {
        VipPageStand stand;
        stand.open(u"/thanh-toan"_s, {400, 800});
        QTRY_VERIFY(stand.shown(u"payment-error"_s));
        QCOMPARE(stand.find(u"payment-error"_s)->property("title").toString(), u"Không tìm thấy đơn thanh toán"_s);
        // Gives a stray poll time to reach the server before the count is checked.
        QTest::qWait(50);
        QCOMPARE(stand.polls(), 0);
    }

    void anOrderMadeElsewhereOffersANewCodeAndKeepsPolling() {
        VipPageStand stand;
        stand.open(u"/"_s, {400, 800});
        // The second argument `false` leaves the order without its QR code on this device, as if
        // it had been made on another one. The amount and the code still show, since the service
        // knows them.
        const PaymentCreateResult order = stand.order(6, false);
        stand.appRouter->go(paymentPath(order.orderCode, false));
        QTRY_VERIFY(stand.shown(u"payment-amount"_s));
        QCOMPARE(stand.text(u"payment-amount"_s), u"120.000 đ"_s);
        QVERIFY(stand.find(u"payment-qr-placeholder"_s)->property("text").toString().startsWith(u"Mã QR của đơn này không còn trên máy."_s));
        QCOMPARE(stand.text(u"payment-order"_s), order.orderCode);
        QVERIFY(stand.shown(u"payment-recreate"_s));
        const int before = stand.polls();
        stand.poll();
        stand.poll();
        // At least two more, because the page may have sent a poll of its own between the count
        // and the first step.
        QVERIFY(stand.polls() >= before + 2);
    }

    void aRunOutCodeIsCheckedOnceMoreThenExpires() {
        VipPageStand stand;
        stand.open(u"/"_s, {400, 800});
        const PaymentCreateResult order = stand.order(1);
        stand.appRouter->go(paymentPath(order.orderCode, false));
        QTRY_VERIFY(stand.shown(u"payment-countdown"_s));
        QVERIFY(!stand.shown(u"payment-qr-placeholder"_s));
        // To the second of the expiry, polls answered on the way.
        while (stand.clock().nowUtc().msecsTo(order.expiresAt) > 3000) stand.poll();
        // The countdown's tick in the second of the expiry.
        stand.clock().advance(std::chrono::milliseconds(stand.clock().nowUtc().msecsTo(order.expiresAt)) + 1s);
        // The loop above ends with 3 s or less to go; each `poll` moves the clock, or it would not
        // end. If 2 s are left, the clock then advances 3 s and stands 1 s past the expiry.
        QTRY_VERIFY(stand.shown(u"payment-qr-placeholder"_s));
        QVERIFY(stand.find(u"payment-qr-placeholder"_s)->property("text").toString().startsWith(u"Mã QR đã hết hạn"_s));
        QVERIFY(!stand.shown(u"payment-countdown"_s));
        // Running out on this device does not close the order. The QR code is gone and a new one
        // is offered, yet polling goes on, since a payment may have arrived in the last moment.
        QCOMPARE(stand.text(u"payment-waiting"_s), u"Mã đã hết hạn. Đang kiểm lại đơn lần cuối."_s);
        QVERIFY(stand.shown(u"payment-recreate"_s));
        // The order closes some polls after the expiry. The bound of 12 keeps the test from
        // looping for ever if it does not.
        for (int i = 0; i < 12 && !stand.shown(u"payment-status"_s); ++i) stand.poll();
        QTRY_COMPARE(stand.text(u"payment-status"_s), u"Đã hết hạn"_s);
    }

    void aCancelledOrderSaysSo() {
        VipPageStand stand;
        stand.open(u"/"_s, {400, 800});
        const PaymentCreateResult order = stand.order(1);
        stand.settle(order.orderCode, u"CANCELLED"_s);
        stand.appRouter->go(paymentPath(order.orderCode, false));
        // The order is already cancelled at the service, but the page first shows what it knows of
        // the order. The poll below brings the real status.
        QTRY_VERIFY(stand.shown(u"payment-countdown"_s));
        stand.poll();
        QTRY_COMPARE(stand.text(u"payment-status"_s), u"Đã hủy"_s);
        QVERIFY(stand.find(u"payment-qr-placeholder"_s)->property("text").toString().startsWith(u"Đơn đã bị hủy"_s));
    }

    void paidFromATitleReturnsTrue() {
        VipPageStand stand;
        stand.open(u"/"_s, {400, 800});
        const PaymentCreateResult order = stand.order(6);
        std::optional<QVariant> result;
        // The task is kept in a variable while the page is open, and `result` is declared before
        // it because the coroutine writes through that pointer when the page is popped.
        auto waiting = pushFor(stand.appRouter, paymentPath(order.orderCode, true), &result);
        QTRY_VERIFY(stand.shown(u"payment-countdown"_s));
        // A tap during the page transition would be aimed at where the button stood a moment ago.
        QTRY_VERIFY(stacksAtRest(stand));
        stand.settle(order.orderCode, u"PAID"_s);
        stand.poll();
        QTRY_VERIFY(stand.shown(u"payment-done"_s));
        // The `true` in the path marks an order that was started from a title, and this label
        // follows from it.
        QCOMPARE(stand.find(u"payment-done"_s)->property("label").toString(), u"Xem tiếp phim đang chọn"_s);
        QVERIFY(stand.shown(u"payment-shop"_s));
        stand.click(u"payment-done"_s);
        QTRY_VERIFY(result.has_value());
        QCOMPARE(*result, QVariant(true));
    }

    // A new code takes the payment page's place: the pages beneath stay, so paying returns to the title.
    void aNewCodeTakesThePagesPlaceAndPayingReturnsToTheTitle() {
        VipPageStand stand;
        stand.open(u"/"_s, {400, 800});
        const PaymentCreateResult first = stand.order(1);
        std::optional<QVariant> result;
        auto waiting = pushFor(stand.appRouter, paymentPath(first.orderCode, true), &result);
        QTRY_VERIFY(stand.shown(u"payment-countdown"_s));
        QTRY_VERIFY(stacksAtRest(stand));
        stand.settle(first.orderCode, u"EXPIRED"_s);  // else the service hands the same order back
        stand.poll();
        QTRY_VERIFY(stand.shown(u"payment-recreate"_s));
        stand.click(u"payment-recreate"_s);
        QTRY_VERIFY(stand.appRouter->location() != paymentPath(first.orderCode, true));
        // Two pages, as before the tap: a pushed page would make three, and going back after
        // paying would then land on the old order.
        QCOMPARE(stand.appRouter->pages().size(), 2);
        const QString code = QUrlQuery(QUrl(stand.appRouter->location()).query()).queryItemValue(u"order"_s);
        // Building the expected path with `true` shows that the new order still knows it was
        // started from a title.
        QCOMPARE(stand.appRouter->location(), paymentPath(code, true));
        QTRY_COMPARE(stand.text(u"payment-order"_s), code);
        QVERIFY(stand.shown(u"payment-countdown"_s));
        // Replacing the page must not finish the push that opened it. The caller keeps waiting and
        // gets its value from the page that took the place.
        QVERIFY(!result.has_value());
        stand.settle(code, u"PAID"_s);
        stand.poll();
        QTRY_VERIFY(stand.shown(u"payment-done"_s));
        QCOMPARE(stand.find(u"payment-done"_s)->property("label").toString(), u"Xem tiếp phim đang chọn"_s);
        stand.click(u"payment-done"_s);
        QTRY_VERIFY(result.has_value());
        QCOMPARE(*result, QVariant(true));
        QCOMPARE(stand.appRouter->location(), u"/"_s);
    }

    // The order turns paid while a new code is made: its success stays, the new order is dropped.
    void aPaymentDuringANewCodeKeepsItsSuccess_data() {
        QTest::addColumn<Maker>("maker");
        QTest::newRow("payment page") << Maker::paymentPage;
        QTest::newRow("desktop inline panel") << Maker::desktopInline;
    }
    void aPaymentDuringANewCodeKeepsItsSuccess() {
        QFETCH(Maker, maker);
        // The two ways differ in where the first order comes from: the desktop makes it with its
        // own button, the phone opens one made beforehand.
        const bool desktop = maker == Maker::desktopInline;
        VipPageStand stand(desktop ? layout::DeviceKind::desktop : layout::DeviceKind::handheld);
        QString code;
        if (desktop) {
            stand.open(u"/mua-vip"_s, {1280, 900});
            QTRY_VERIFY(stand.shown(u"buy-vip-create-qr"_s));
            stand.click(u"buy-vip-create-qr"_s);
            QTRY_VERIFY(stand.shown(u"inline-status"_s));
            code = stand.find(u"vip-inline-payment"_s)->property("orderCode").toString();
        } else {
            stand.open(u"/"_s, {400, 800});
            code = stand.order(6).orderCode;
            stand.appRouter->go(paymentPath(code, false));
            QTRY_VERIFY(stand.shown(u"payment-countdown"_s));
        }
        const int creates = stand.creates();
        // 1500 ms is long enough for the poll to say paid while the new order is still on its way.
        // Without the delay the two answers could come in either order.
        delayNextCreate(stand, 1500);
        stand.settle(code, u"PAID"_s);
        // Each lookup is null when its page is not open. A row uses the model of its own page and
        // leaves the other pointer alone.
        auto* buy = stand.view->rootObject()->findChild<BuyVipPageModel*>();
        auto* payment = stand.view->rootObject()->findChild<PaymentPageModel*>();
        if (desktop) buy->buyInline();
        else payment->recreate(6);
        // The poll that says paid answers while the new order is on its way.
        stand.poll();
        QTRY_VERIFY(stand.shown(u"payment-done"_s));
        QTRY_COMPARE(stand.creates(), creates + 1);
        // The busy flag falls when the late order has been answered. Checking before that would
        // prove nothing, because the new code could still replace the success.
        QTRY_VERIFY(desktop ? !buy->busy() : !payment->recreating());
        QTest::qWait(50);
        QVERIFY(stand.shown(u"payment-done"_s));
        if (desktop) QCOMPARE(buy->inlineOrder(), code);
        else QCOMPARE(stand.appRouter->location(), paymentPath(code, false));
        // The paid phase is read from the controller of the first order as well, so a success that
        // merely stayed on the screen would not be enough.
        QCOMPARE(stand.scope->read(paymentControllerProvider(code)).phase, PaymentPhase::paid);
    }

    // A second tap while the order is made makes none.
    void aSecondTapMakesNoSecondOrder_data() {
        QTest::addColumn<Maker>("maker");
        QTest::newRow("Thanh toán bằng QR") << Maker::phoneBuy;
        QTest::newRow("Tạo mã QR") << Maker::desktopInline;
        QTest::newRow("Tạo lại mã") << Maker::paymentPage;
    }
    void aSecondTapMakesNoSecondOrder() {
        QFETCH(Maker, maker);
        VipPageStand stand(maker == Maker::desktopInline ? layout::DeviceKind::desktop : layout::DeviceKind::handheld);
        if (maker == Maker::paymentPage) {
            stand.open(u"/"_s, {400, 800});
            // An order without its QR code offers the recreate button at once, so there is no need
            // to let one run out first.
            stand.appRouter->go(paymentPath(stand.order(1, false).orderCode, false));
            QTRY_VERIFY(stand.shown(u"payment-recreate"_s));
        } else {
            stand.open(u"/mua-vip"_s, maker == Maker::desktopInline ? QSize(1280, 900) : QSize(400, 800));
            QTRY_VERIFY(stand.shown(u"buy-vip-plan-6"_s));
        }
        // Taken after the page is ready, because the payment page row has already made one order
        // by then.
        const int creates = stand.creates();
        // Keeps the first order in flight for 300 ms, so the second tap surely falls into it.
        delayNextCreate(stand, 300);
        auto* buy = stand.view->rootObject()->findChild<BuyVipPageModel*>();
        auto* payment = stand.view->rootObject()->findChild<PaymentPageModel*>();
        // Calls the models directly and not through the buttons: a disabled button would swallow
        // the second tap, while here the model itself has to turn it away.
        for (int tap = 0; tap < 2; ++tap) {
            if (maker == Maker::phoneBuy) buy->buyPhone();
            else if (maker == Maker::desktopInline) buy->buyInline();
            else payment->recreate(1);
        }
        QTRY_COMPARE(stand.creates(), creates + 1);
        QTRY_VERIFY(maker == Maker::paymentPage ? !payment->recreating() : !buy->busy());
        QTest::qWait(100);
        // Checked again after the models are idle, since a second order could have been sent late,
        // once the first was answered.
        QCOMPARE(stand.creates(), creates + 1);
    }

    // "Mở trang thanh toán" opens the stand-in's checkout page of the order: the build allows its host.
    void theCheckoutButtonOpensTheStandInsPage_data() {
        QTest::addColumn<bool>("desktop");
        QTest::newRow("payment page") << false;
        QTest::newRow("desktop inline panel") << true;
    }
    void theCheckoutButtonOpensTheStandInsPage() {
        QFETCH(bool, desktop);
        VipPageStand stand(desktop ? layout::DeviceKind::desktop : layout::DeviceKind::handheld);
        QList<QUrl> opened;
        // Records the address instead of opening a browser. Answering `true` means that it was
        // opened, so no message is due and the snack bar count below stays at 0.
        stand.extraOverrides.push_back(externalUrlOpenerProvider.overrideWithValue(
            links::UrlLauncher([&opened](QUrl url) -> QCoro::Task<bool> {
                opened.append(url);
                co_return true;
            })));
        QString code;
        if (desktop) {
            stand.open(u"/mua-vip"_s, {1280, 900});
            QTRY_VERIFY(stand.shown(u"buy-vip-create-qr"_s));
            stand.click(u"buy-vip-create-qr"_s);
            QTRY_VERIFY(stand.shown(u"inline-checkout"_s));
            code = stand.find(u"vip-inline-payment"_s)->property("orderCode").toString();
            stand.click(u"inline-checkout"_s);
        } else {
            stand.open(u"/"_s, {400, 800});
            code = stand.order(6).orderCode;
            stand.appRouter->go(paymentPath(code, false));
            QTRY_VERIFY(stand.shown(u"payment-checkout"_s));
            stand.click(u"payment-checkout"_s);
        }
        QTRY_COMPARE(opened.size(), 1);
        QCOMPARE(opened.first().toString(), stand.scope->read(paymentControllerProvider(code)).checkoutUrl());
        QCOMPARE(opened.first().path(), u"/checkout/"_s + code);
        QTest::qWait(50);
        QCOMPARE(stand.countNamed(u"kx-snack-bar"_s), 0);
        QNetworkAccessManager browser;
        const test::HttpResult page = test::sendAndWait(browser, stand.server().request(opened.first().path()));
        QCOMPARE(page.status, 200);
        QVERIFY(QString::fromUtf8(page.body).contains(code));
    }

    // Without a number of months there is no plan to order again. With 0 the page leads to the
    // plans and the service gets no create.
    void aNewCodeWithoutMonthsGoesToThePlans() {
        VipPageStand stand;
        stand.open(u"/"_s, {400, 800});
        const PaymentCreateResult order = stand.order(1);
        stand.appRouter->go(paymentPath(order.orderCode, false));
        QTRY_VERIFY(stand.shown(u"payment-countdown"_s));
        auto* page = stand.view->rootObject()->findChild<PaymentPageModel*>();
        QVERIFY(page);
        const int creates = stand.creates();
        page->recreate(0);
        QTRY_COMPARE(stand.appRouter->location(), u"/mua-vip"_s);
        QCOMPARE(stand.creates(), creates);
    }

    void aClosedSaveQuestionSaysNothing() {
        VipPageStand stand;
        stand.extraOverrides.push_back(qrImageSaverProvider.overrideWithValue(QrImageSaver(cancelledSave)));
        stand.open(u"/"_s, {400, 800});
        const PaymentCreateResult order = stand.order(1);
        stand.appRouter->go(paymentPath(order.orderCode, false));
        QTRY_VERIFY(stand.shown(u"payment-save-qr"_s));
        stand.click(u"payment-save-qr"_s);
        auto* page = stand.view->rootObject()->findChild<PaymentPageModel*>();
        // Saving ends before the check, and the short wait after it leaves time for a message to
        // appear if one was wrongly shown.
        QTRY_VERIFY(!page->saving());
        QTest::qWait(50);
        QCOMPARE(stand.countNamed(u"kx-snack-bar"_s), 0);
    }

    void buyingSwitchedOffTellsWhyAndDisablesPaying() {
        VipPageStand stand(layout::DeviceKind::handheld, false);
        stand.open(u"/mua-vip"_s, {400, 800});
        QTRY_VERIFY(stand.shown(u"buy-vip-pay"_s));
        QCOMPARE(stand.text(u"buy-vip-block"_s), purchaseBlockText(PurchaseBlock::flagOff));
        // The button stays visible but has no action, which is how it is disabled; the text of the
        // block tells the reason beside it.
        QVERIFY(stand.find(u"buy-vip-pay"_s)->property("action").isNull());
    }

    void thePhoneBuyPageLeavesOnceThePaymentPageReturnsTrue() {
        VipPageStand stand;
        stand.open(u"/"_s, {400, 800});
        // Pushed on top of the home page, so that leaving the buy page has somewhere to return to.
        stand.appRouter->push(u"/mua-vip"_s, QJSValue());
        QTRY_VERIFY(stand.shown(u"buy-vip-plan-6"_s));
        QTRY_VERIFY(stacksAtRest(stand));
        QCOMPARE(stand.find(u"buy-vip-pay"_s)->property("label").toString(), u"Thanh toán 120.000 đ bằng QR"_s);
        stand.click(u"buy-vip-plan-1"_s);
        // The label follows the picked plan, from 120.000 đ for six months to 22.000 đ for one.
        // Waiting for it makes sure that the pay button orders the one-month plan.
        QTRY_COMPARE(stand.find(u"buy-vip-pay"_s)->property("label").toString(), u"Thanh toán 22.000 đ bằng QR"_s);
        stand.click(u"buy-vip-pay"_s);
        QTRY_VERIFY(stand.appRouter->location().startsWith(u"/thanh-toan?order="_s));
        const QString code = QUrlQuery(QUrl(stand.appRouter->location()).query()).queryItemValue(u"order"_s);
        stand.settle(code, u"PAID"_s);
        QTRY_VERIFY(stand.shown(u"payment-countdown"_s));
        QTest::qWait(600);
        stand.poll();
        QTRY_VERIFY(stand.shown(u"payment-done"_s));
        stand.click(u"payment-done"_s);
        // One tap closes two pages: the payment page pops with `true`, and the buy page that
        // awaited it leaves as well, so the home page alone remains.
        QTRY_COMPARE(stand.appRouter->location(), u"/"_s);
        QCOMPARE(stand.appRouter->pages().size(), 1);
    }

    void theDesktopInlinePanelFollowsThePickedPlan() {
        VipPageStand stand(layout::DeviceKind::desktop);
        stand.open(u"/mua-vip"_s, {1280, 900});
        QTRY_VERIFY(stand.shown(u"buy-vip-create-qr"_s));
        stand.click(u"buy-vip-create-qr"_s);
        QTRY_VERIFY(stand.shown(u"inline-status"_s));
        QVERIFY(stand.text(u"inline-status"_s).startsWith(u"Đang chờ thanh toán · mã hết hạn sau "_s));
        QVERIFY(stand.text(u"inline-note"_s).startsWith(u"Nội dung: TAVIRELO VIP 6 thang"_s));
        // Picking another plan takes the panel away, because its code is for six months. Going
        // back to that plan does not bring the old code back; the intro stays until a new one is
        // asked for.
        stand.click(u"buy-vip-plan-12"_s);
        QTRY_VERIFY(stand.shown(u"buy-vip-intro"_s));
        stand.click(u"buy-vip-plan-6"_s);
        QTest::qWait(50);
        QVERIFY(stand.shown(u"buy-vip-intro"_s));
        QVERIFY(!stand.shown(u"vip-inline-payment"_s));
    }

    // At the countdown's zero the panel says what the phone page says: the last check runs; only its answer
    // closes the order.
    void theInlinePanelAtZeroTellsTheLastCheck() {
        VipPageStand stand(layout::DeviceKind::desktop);
        stand.open(u"/mua-vip"_s, {1280, 900});
        QTRY_VERIFY(stand.shown(u"buy-vip-create-qr"_s));
        stand.click(u"buy-vip-create-qr"_s);
        QTRY_VERIFY(stand.shown(u"inline-status"_s));
        const QString code = stand.find(u"vip-inline-payment"_s)->property("orderCode").toString();
        // The expiry is read from the order's controller, because the button made the order and
        // the test never saw the service's reply.
        const QDateTime expiresAt = stand.scope->read(paymentControllerProvider(code)).expiresAt;
        while (stand.clock().nowUtc().msecsTo(expiresAt) > 3000) stand.poll();
        // Past the expiry by one second, so the countdown has ticked at zero, but short of the
        // answer that closes the order.
        stand.clock().advance(std::chrono::milliseconds(stand.clock().nowUtc().msecsTo(expiresAt)) + 1s);
        QTRY_VERIFY(stand.shown(u"inline-qr-placeholder"_s));
        QCOMPARE(stand.text(u"inline-status"_s), u"Mã đã hết hạn. Đang kiểm lại đơn lần cuối."_s);
        QVERIFY(stand.shown(u"inline-recreate"_s));
        QVERIFY(!stand.shown(u"inline-qr"_s));
        // Ends as soon as the waiting text is gone, which is the sign that the last check closed
        // the order; at most 12 polls are spent on it.
        for (int i = 0; i < 12 && stand.shown(u"inline-status"_s); ++i) stand.poll();
        QTRY_VERIFY(!stand.shown(u"inline-status"_s));
        // The text now speaks of a run-out code without any check going on, in contrast to the
        // status shown at zero.
        QCOMPARE(stand.find(u"inline-qr-placeholder"_s)->property("text").toString(),
                 u"Mã QR đã hết hạn.\nTạo lại mã để thanh toán tiếp."_s);
    }
};

QTEST_MAIN(TestVipPages)
#include "tst_vip_pages.moc"
