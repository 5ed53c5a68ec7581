// The purchase views under Xvfb, shot for review: the QR box (its code read back from the screen's
// pixels), the placeholders with the skeleton and the waiting line, the paid badge with its rows, and the
// notice boxes.

#include "features/vip/purchase/payment_controller.h"
#include "qr_reader.h"
#include "screenshot.h"
#include "snippet_view.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::vip;
using namespace Qt::Literals::StringLiterals;

namespace {

// The long payload of the first box, and the text that must come back from the grabbed window.
const QString kQrText = u"00020101021238570010A00000072701270006970436011310293847560208QRIBFTTA5303704540612000058"
                        u"02VN62370833TAVIRELO VIP 6 thang TVR26121500016304B1C2"_s;

// %1 and %2 are filled in by qrBoxes(); any further percent sign followed by a digit in this text
// would be taken as a placeholder too.
const char kQrBoxTemplate[] = R"(
import QtQuick
import Tavirelo
Rectangle {
    color: KxTheme.background
    Column {
        anchors.centerIn: parent
        spacing: 16
        PaymentQrBox { anchors.horizontalCenter: parent.horizontalCenter; size: 232; payload: "%1" }
        VipText {
            width: 300; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap; size: 13; color: KxTheme.textSoft
            text: "Mở app ngân hàng, quét mã QR. Số tiền và nội dung đã điền sẵn."
        }
        PaymentQrBox { anchors.horizontalCenter: parent.horizontalCenter; size: 120; payload: "%2" }
    }
}
)";

// Both texts go into a single arg() call, which replaces the markers in one pass, so nothing
// inside the first payload can be mistaken for a marker. The smaller box gets 3000 digits, far
// more than the first one.
QByteArray qrBoxes() {
    return QString::fromUtf8(kQrBoxTemplate).arg(kQrText, QString(3000, u'9')).toUtf8();
}

// In a raw C++ string \n stays as two characters and becomes a line break only when QML reads it.
// The first text is in single quotes because it contains double ones. Only the second placeholder
// sets an icon, so the first shows the default.
const QByteArray kPlaceholders = R"(
import QtQuick
import Tavirelo
Rectangle {
    color: KxTheme.background
    Row {
        anchors.centerIn: parent
        spacing: 24
        PaymentQrPlaceholder { size: 232; text: 'Mã QR của đơn này không còn trên máy.\nBấm "Tạo lại mã" để hiện lại.' }
        PaymentQrPlaceholder { size: 232; icon: KxIcons.alert; text: "Mã QR đã hết hạn.\nTạo lại mã để thanh toán tiếp." }
        Column {
            spacing: 20
            PaymentQrSkeleton { size: 160 }
            PaymentWaitingLine { width: 260; text: "Đang chờ thanh toán. VIP tự bật sau vài giây." }
            PaymentWaitingLine { width: 260; text: "Mạng chập chờn, app vẫn đang kiểm. Đã trả tiền thì VIP vẫn được cộng." }
        }
    }
}
)";

// The order is undefined until C++ sets it after loading, so both bindings that use it have a
// fallback: 0 months and an empty row list. Setting the property later evaluates them again and
// creates the rows.
const QByteArray kPaid = R"(
import QtQuick
import Tavirelo
Rectangle {
    property var order
    color: KxTheme.background
    Column {
        anchors.centerIn: parent
        width: 420
        spacing: 16
        VipPaidBadge { anchors.horizontalCenter: parent.horizontalCenter; size: 120 }
        VipText { anchors.horizontalCenter: parent.horizontalCenter; weight: Font.Bold; size: 26; text: "Đã lên VIP" }
        VipText {
            width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap; size: 14; color: KxTheme.textSoft
            text: VipPurchase.paidThanksText(order ? order.months : 0)
        }
        VipInfoGrid {
            width: parent.width
            Repeater {
                model: order ? VipPurchase.paidInfoRows(order) : []
                VipInfoRow {
                    width: parent.width
                    label: modelData.label; value: modelData.value; valueColor: modelData.valueColor
                    valueWeight: modelData.bold ? Font.Bold : Font.Normal
                }
            }
        }
    }
}
)";

// All values are fixed in the QML, so no C++ state is needed. The status objects are in
// parentheses because a bare brace after the colon would be read as a block of code. 754 seconds
// are 12 minutes 34 seconds, so that row reads 12:34. Only the order code row has an action, which
// lets the picture show rows with and without one.
const QByteArray kNotices = R"(
import QtQuick
import Tavirelo
Rectangle {
    color: KxTheme.background
    Column {
        anchors.centerIn: parent
        width: 460
        spacing: 14
        VipCurrentStatusBox {
            width: parent.width
            status: ({ title: "VIP còn 12 ngày", detail: "Hạn hiện tại 27/12/2026. Gói mới cộng nối vào hạn này.", active: true })
        }
        VipCurrentStatusBox {
            width: parent.width
            status: ({ title: "VIP đã hết hạn", detail: "Hết hạn ngày 01/12/2026. Gia hạn để xem tiếp phim 4K.", active: false })
        }
        VipNoticeBox {
            width: parent.width; icon: VipIcons.deviceOk; iconColor: KxTheme.green; alignTop: true
            title: "Máy này xem được 4K"; body: "Màn hình và bộ giải mã đủ sức phát bản 4K gốc."
        }
        VipNoticeBox {
            width: parent.width; icon: VipIcons.deviceBad; iconColor: KxTheme.error
            title: "Máy này chưa xem được 4K"; body: ""
        }
        VipInfoGrid {
            width: parent.width
            VipInfoRow { width: parent.width; label: "Mã đơn"; value: "TVR2612150001"; action: () => {} }
            VipInfoRow { width: parent.width; label: "Nội dung"; value: "TAVIRELO VIP 6 thang TVR2612150001"; valueKey: "payment-purpose" }
            VipInfoRow { width: parent.width; label: "Mã hết hạn sau"; value: VipPurchase.formatCountdown(754); valueColor: "#ffe9c04f" }
            VipInfoRow { width: parent.width; label: "Trạng thái"; value: "Đã hết hạn"; valueColor: "#ffff8a65" }
        }
        Row {
            spacing: 12
            KxIcon { svg: VipIcons.perkCheck; size: 24; color: KxTheme.gold }
            VipText { text: "Xem phim bản 4K gốc" }
        }
    }
}
)";

// The order matters: a window that is not yet exposed may have nothing drawn, and a picture taken
// before the pause could lack fonts or icons. A failed check returns from this helper only; the
// test is marked as failed, but the calling slot goes on.
void shoot(test::SnippetView& view, const QString& name) {
    QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
    QTest::qWait(300);  // pictures and fonts settle
    // An empty result stands for a picture that was not saved.
    QVERIFY(!test::saveScreenshot(&view.window(), name).isEmpty());
}

}  // namespace

// Each slot builds its own view and passes it to shoot(). Apart from qrBox(), which also decodes
// what is on screen, the slots check only that the window appears and its picture is saved; how it
// looks is left to the eye.
class TestPurchaseViewsGui : public QObject {
    Q_OBJECT

private slots:
    void qrBox() {
        // The root fills the window so that its background colour lies behind the whole picture,
        // not just behind the content.
        test::SnippetView view(qrBoxes(), {.size = {520, 520}, .rootFillsWindow = true});
        shoot(view, u"purchase-qr-box"_s);
        // Grabbed after shoot(), when the window is exposed and has settled. Decoding real window
        // pixels also covers what the box adds around the code, such as scaling and colours, which
        // a test of the payload alone would miss.
        QCOMPARE(test::readQrCode(view.window().grabWindow()), std::optional(kQrText));
    }

    void placeholders() {
        // Wide enough for three columns side by side: two boxes of 232, the waiting lines of 260
        // and two gaps of 24 make 772 of the 860 pixels.
        test::SnippetView view(kPlaceholders, {.size = {860, 420}, .rootFillsWindow = true});
        shoot(view, u"purchase-placeholders"_s);
    }

    void paidBadge() {
        // The view loads without an order first; the state is filled in below and then handed over
        // in one go.
        test::SnippetView view(kPaid, {.size = {560, 560}, .rootFillsWindow = true});
        PaymentViewState paid;
        paid.orderCode = u"TVR2612150001"_s;
        paid.phase = PaymentPhase::paid;
        paid.amount = 120000;
        paid.months = 6;
        paid.linhthach = 150;
        // The optional needs a value before its fields are set through the arrow, since using an
        // empty one that way is undefined.
        paid.vip = VipStatus();
        paid.vip->isVip = true;
        // Given in local time at noon, far from midnight, so the day shown does not hang on a
        // small shift of the clock.
        paid.vip->expiresAt = QDateTime(QDate(2027, 6, 15), QTime(12, 0));
        // Wrapped as a QVariant, since the QML property can hold a value of any type; the bindings
        // then read the fields by name.
        view.root()->setProperty("order", QVariant::fromValue(paid));
        shoot(view, u"purchase-paid-badge"_s);
    }

    void notices() {
        // The tallest window of these tests, because four boxes, a grid of four rows and a perk
        // line are stacked in one column.
        test::SnippetView view(kNotices, {.size = {560, 620}, .rootFillsWindow = true});
        shoot(view, u"purchase-notices"_s);
    }
};

// Creates a GUI application before the tests run, which windows and their pictures need.
QTEST_MAIN(TestPurchaseViewsGui)
#include "tst_purchase_views_gui.moc"
