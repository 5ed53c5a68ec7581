import QtQuick
import Tavirelo

// One order on the payment page, given the time left: the order card with the QR code (or why there is
// none), the order's rows, the waiting line and the actions at the foot of the page; the whole scrolls when
// it does not fit.
Flickable {
    id: root

    property var order: null
    // Seconds left; undefined without an expiry.
    property var remaining
    property bool desktop: false
    property var page: null
    // Why buying is blocked; empty when allowed.
    property string blockText

    signal copy(string value, string text)

    readonly property bool loading: !order || order.phase === "loading"
    readonly property bool waiting: !!order && order.phase === "waiting"
    readonly property bool closed: !!order && order.phase === "closed"
    readonly property bool alive: VipPurchase.countdownAlive(remaining)
    readonly property bool liveQr: waiting && order.hasQr && alive
    readonly property string note: order ? VipPurchase.transferNote(order.qrCode) : ""
    readonly property string blockedNote: blockText

    contentHeight: Math.max(height, column.implicitHeight + actions.implicitHeight + 48)
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    Column {
        id: column
        x: 20
        y: 8
        width: root.width - 40
        spacing: 16

        PaymentQrSkeleton {
            visible: root.loading
            anchors.horizontalCenter: parent.horizontalCenter
            size: 232
        }
        Rectangle {
            objectName: "payment-card"
            visible: !root.loading
            width: parent.width
            height: card.implicitHeight + 40
            radius: 18
            color: KxTheme.surfaceLow
            border.width: 1
            border.color: KxTheme.borderSoft

            Column {
                id: card
                y: 20
                width: parent.width
                spacing: 12

                VipText {
                    objectName: "payment-plan"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.order && root.order.months >= 1 ? "VIP " + root.order.months + " tháng" : "Gói VIP"
                    color: KxTheme.textMuted
                }
                VipText {
                    objectName: "payment-amount"
                    visible: !!root.order && root.order.amount > 0
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.order ? KxFormat.vnd(root.order.amount) : ""
                    weight: Font.Bold
                    size: 30
                }
                PaymentQrBox {
                    visible: root.liveQr
                    anchors.horizontalCenter: parent.horizontalCenter
                    payload: root.liveQr ? root.order.qrCode : ""
                    size: 232
                }
                PaymentQrPlaceholder {
                    objectName: "payment-qr-placeholder"
                    visible: !root.liveQr
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: 232
                    icon: !root.closed && root.alive ? KxIcons.qr : KxIcons.alert
                    text: {
                        if (!root.closed && root.alive)
                            return "Mã QR của đơn này không còn trên máy.\nBấm \"Tạo lại mã\" để hiện lại."
                        const why = root.order && root.order.status === "cancelled" ? "Đơn đã bị hủy" : "Mã QR đã hết hạn"
                        return why + ".\nTạo lại mã để thanh toán tiếp."
                    }
                }
                VipText {
                    visible: root.liveQr
                    width: parent.width - 40
                    anchors.horizontalCenter: parent.horizontalCenter
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    size: 13
                    color: KxTheme.textMuted
                    text: "Mở app ngân hàng, quét mã QR. Số tiền và nội dung đã điền sẵn."
                }
            }
        }
        VipInfoGrid {
            visible: !root.loading
            width: parent.width
            gap: 10

            VipInfoRow {
                width: parent.width
                label: "Mã đơn"
                value: root.order ? root.order.orderCode : ""
                valueKey: "payment-order"
                action: () => root.copy(root.order.orderCode, "Đã chép mã đơn.")
            }
            VipInfoRow {
                visible: root.liveQr && root.note !== ""
                width: parent.width
                label: "Nội dung"
                value: root.note
                valueKey: "payment-purpose"
                action: () => root.copy(root.note, "Đã chép nội dung chuyển khoản.")
            }
            VipInfoRow {
                visible: root.waiting && root.remaining !== undefined && root.alive
                width: parent.width
                label: "Mã hết hạn sau"
                value: root.remaining !== undefined ? VipPurchase.formatCountdown(root.remaining) : ""
                valueKey: "payment-countdown"
                valueColor: KxTheme.gold
            }
            VipInfoRow {
                visible: root.closed
                width: parent.width
                label: "Trạng thái"
                value: root.order && root.order.status === "cancelled" ? "Đã hủy" : "Đã hết hạn"
                valueKey: "payment-status"
                valueColor: KxTheme.error
            }
        }
        PaymentWaitingLine {
            objectName: "payment-waiting"
            visible: root.waiting
            width: parent.width
            text: root.order && root.order.pollTrouble
                  ? "Mạng chập chờn, app vẫn đang kiểm. Đã trả tiền thì VIP vẫn được cộng."
                  : root.alive ? "Đang chờ thanh toán. VIP tự bật sau vài giây." : "Mã đã hết hạn. Đang kiểm lại đơn lần cuối."
        }
    }
    Column {
        id: actions
        x: 20
        width: root.width - 40
        y: Math.max(column.y + column.implicitHeight + 24, root.contentHeight - implicitHeight - 20)
        spacing: 12
        visible: !root.loading

        Row {
            visible: root.liveQr
            width: parent.width
            spacing: 12

            KxSecondaryButton {
                objectName: "payment-save-qr"
                width: (parent.width - 12) / 2
                fullWidth: true
                size: KxButtonSize.large
                paddingX: 12
                label: "Lưu ảnh QR"
                loading: !!root.page && root.page.saving
                action: () => root.page.saveQr(root.order.qrCode)
            }
            KxPrimaryButton {
                objectName: "payment-checkout"
                width: (parent.width - 12) / 2
                fullWidth: true
                size: KxButtonSize.large
                paddingX: 12
                label: root.desktop ? "Mở trang thanh toán" : "Mở app ngân hàng"
                action: root.order && root.order.checkoutUrl !== "" ? () => root.page.openCheckout(root.order.checkoutUrl) : null
            }
        }
        VipText {
            objectName: "payment-block"
            visible: !root.liveQr && root.blockedNote !== ""
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            size: 13
            color: KxTheme.textMuted
            text: root.blockedNote
        }
        KxPrimaryButton {
            objectName: "payment-recreate"
            visible: !root.liveQr
            width: parent.width
            fullWidth: true
            size: KxButtonSize.large
            label: "Tạo lại mã"
            loading: !!root.page && root.page.recreating
            action: root.blockedNote === "" ? () => root.page.recreate(root.order.months) : null
        }
    }
}
