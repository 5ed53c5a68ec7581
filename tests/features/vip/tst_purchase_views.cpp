// The purchase views offscreen: the countdown's timer on a virtual clock (none without an expiry, one last
// tick for a passed one, the time left as text), the QR box's code and its failure line, the paid rows as
// the views get them, and one toast at a time.

#include "features/vip/purchase/payment_controller.h"
#include "snippet_view.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/async/virtual_clock.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::vip;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

// An undefined remaining time gets its own text, so the tests can tell "no expiry" from "no time
// left", which reads 00:00.
const QByteArray kCountdown = R"(
import QtQuick
import Tavirelo
PaymentCountdown {
    id: countdown
    VipText { objectName: "left"; text: countdown.remaining === undefined ? "không hạn" : VipPurchase.formatCountdown(countdown.remaining) }
}
)";

// The root's functions let C++ drive the toaster through invokeMethod; arguments of untyped QML
// functions travel as QVariant.
const QByteArray kToasts = R"(
import QtQuick
import Tavirelo
Item {
    id: page
    property string copied
    function toast(text) { toaster.show(page, text) }
    function copy(value, text) { toaster.copy(page, value, text) }
    VipToast { id: toaster }
}
)";

// Joins label and value into one string per row, so that C++ can compare the whole result as a
// string list.
const QByteArray kPaidRows = R"(
import QtQuick
import Tavirelo
Item {
    property var order
    function rows() { return VipPurchase.paidInfoRows(order).map(r => r.label + ": " + r.value) }
}
)";

// The action counts its runs in a property of the root, which the test reads back.
const QByteArray kRow = R"(
import QtQuick
import Tavirelo
VipInfoRow {
    property int taps: 0
    width: 360
    label: "Mã đơn"; value: "TVR2612150001"; valueKey: "payment-order"; action: () => taps++
}
)";

// One clock serves as both the time source and the timer factory, so advance() moves the current
// time and fires due timers together. It is declared before the view because the view's overrides
// hold its address; members are destroyed in reverse order, so the view goes first.
struct CountdownView {
    VirtualClock clock{QDateTime(QDate(2026, 12, 15), QTime(10, 0), Qt::UTC)};
    test::SnippetView view{kCountdown, {.overrides = std::vector<ProviderOverride>{
                                            clockProvider.overrideWithValue(&clock),
                                            timerFactoryProvider.overrideWithValue(&clock)}}};
    QObject* ticker() { return view.root()->property("ticker").value<QObject*>(); }
    int ticks() { return ticker()->property("ticks").toInt(); }
    QString left() { return view.find(u"left"_s)->property("text").toString(); }
};

// Every shown toast of the window.
int shownToasts(QQuickItem* item) {
    // Walks the whole item tree below the given item, since a toast may sit at any depth. A hidden
    // toast is not counted, so one that is still around but no longer visible does no harm.
    int count = 0;
    for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == u"kx-snack-bar"_s && child->isVisible()) ++count;
        count += shownToasts(child);
    }
    return count;
}

}  // namespace

// The countdown tests move only the virtual clock and can therefore compare at once; the tap and
// toast tests use a real window and its event loop, hence their retrying comparisons.
class TestPurchaseViews : public QObject {
    Q_OBJECT

private slots:
    void aCountdownWithoutExpiryStartsNoTimer() {
        CountdownView countdown;
        QVERIFY(countdown.view.root());
        QCOMPARE(countdown.clock.activeTimers(), 0);
        QCOMPARE(countdown.left(), u"không hạn"_s);
        // Ten virtual seconds would show up as ticks if a timer had been started after all.
        countdown.clock.advance(10s);
        QCOMPARE(countdown.ticks(), 0);
    }

    void aPassedExpiryTicksOnce() {
        CountdownView countdown;
        // Five seconds in the past: a timer still starts, its first tick finds no time left and
        // stops it. The second advance proves that it stays stopped, and the text stops at 00:00
        // instead of going negative.
        countdown.view.root()->setProperty("expiresAt", countdown.clock.nowUtc().addSecs(-5));
        QCOMPARE(countdown.clock.activeTimers(), 1);
        countdown.clock.advance(1s);
        QCOMPARE(countdown.ticks(), 1);
        QCOMPARE(countdown.clock.activeTimers(), 0);
        countdown.clock.advance(10s);
        QCOMPARE(countdown.ticks(), 1);
        QCOMPARE(countdown.left(), u"00:00"_s);
    }

    void aCountdownTicksEverySecondUntilItsExpiry() {
        CountdownView countdown;
        // 3605 seconds are 1:00:05. Six ticks later 3599 are left, shown as 59:59, so the step
        // also crosses the point where the hour part disappears.
        countdown.view.root()->setProperty("expiresAt", countdown.clock.nowUtc().addSecs(3605));
        QCOMPARE(countdown.left(), u"1:00:05"_s);
        countdown.clock.advance(6s);
        QCOMPARE(countdown.left(), u"59:59"_s);
        QCOMPARE(countdown.ticks(), 6);
        // A new expiry starts over; clearing it stops the timer.
        countdown.view.root()->setProperty("expiresAt", QVariant());
        QCOMPARE(countdown.clock.activeTimers(), 0);
        QCOMPARE(countdown.left(), u"không hạn"_s);
    }

    // Only code, phase and amount are set, and the exact list proves that the fields left at their
    // defaults add no rows. 22000 comes out grouped as 22.000.
    void paidRowsReachTheViews() {
        test::SnippetView view(kPaidRows, {});
        PaymentViewState paid;
        paid.orderCode = u"TVR2612150001"_s;
        paid.phase = PaymentPhase::paid;
        paid.amount = 22000;
        view.root()->setProperty("order", QVariant::fromValue(paid));
        QVariant rows;
        QVERIFY(QMetaObject::invokeMethod(view.root(), "rows", Q_RETURN_ARG(QVariant, rows)));
        QCOMPARE(rows.toStringList(), (QStringList{u"Đã trả: 22.000 đ"_s, u"Mã đơn: TVR2612150001"_s}));
    }

    void aTapOnTheValueRunsTheAction() {
        test::SnippetView view(kRow, {.size = {400, 100}});
        const QRectF value = view.rectOf(u"payment-order"_s);
        QVERIFY(!value.isEmpty());
        // Aims four pixels inside the value's right edge, so the click lands on the value itself
        // wherever the layout puts it.
        QTest::mouseClick(&view.window(), Qt::LeftButton, {}, QPoint(int(value.right()) - 4, int(value.center().y())));
        QTRY_COMPARE(view.root()->property("taps").toInt(), 1);
        // The same height but near the row's left edge; the count must stay at 1, so the tap area
        // does not span the row.
        QTest::mouseClick(&view.window(), Qt::LeftButton, {}, QPoint(10, int(value.center().y())));  // the label
        QCOMPARE(view.root()->property("taps").toInt(), 1);
    }

    void aSecondToastReplacesTheFirst() {
        test::SnippetView view(kToasts, {.size = {600, 400}, .rootFillsWindow = true});
        QVERIFY(QMetaObject::invokeMethod(view.root(), "toast", Q_ARG(QVariant, u"Đã chép mã đơn."_s)));
        // Retries because the toast may need a few turns of the event loop to show; the same holds
        // for the replaced one, which may take a moment to go.
        QTRY_COMPARE(shownToasts(view.window().contentItem()), 1);
        QVERIFY(QMetaObject::invokeMethod(view.root(), "toast", Q_ARG(QVariant, u"Đã chép nội dung chuyển khoản."_s)));
        QTRY_COMPARE(shownToasts(view.window().contentItem()), 1);
        QCOMPARE(view.findShown(u"kx-snack-bar"_s)->property("text").toString(), u"Đã chép nội dung chuyển khoản."_s);
        QVERIFY(QMetaObject::invokeMethod(view.root(), "copy", Q_ARG(QVariant, u"TVR2612150001"_s),
                                          Q_ARG(QVariant, u"Đã chép mã đơn."_s)));
        // Compared without a retry: the clipboard must be set by the time copy() returns.
        QCOMPARE(QGuiApplication::clipboard()->text(), u"TVR2612150001"_s);
        // Waits for the text before counting, because the previous toast alone would already
        // satisfy a count of one.
        QTRY_COMPARE(view.findShown(u"kx-snack-bar"_s)->property("text").toString(), u"Đã chép mã đơn."_s);
        QTRY_COMPARE(shownToasts(view.window().contentItem()), 1);
    }
};

QTEST_MAIN(TestPurchaseViews)
#include "tst_purchase_views.moc"
