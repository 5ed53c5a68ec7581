import QtQuick
import Tavirelo

// The desktop aside's panel for the order just created for the picked plan: its QR code with the time left
// and the polling line, the gateway's page, a new code once this one cannot be paid, and the paid summary.
// It draws what the order's controller says; the page keys it by the order code.
Item {
    id: root

    property string orderCode
    // The picked plan's view (VipPlanView).
    property var view
    property var page: null

    readonly property var order: orderWatch.hasValue ? orderWatch.value : null

    objectName: "vip-inline-payment"
    implicitHeight: order && order.phase === "paid" ? paid.implicitHeight : countdown.implicitHeight

    Watch { id: orderWatch; provider: "paymentControllerProvider"; arg: root.orderCode }
    Watch { id: blockWatch; provider: "purchaseBlockProvider" }

    PaymentSuccessView {
        id: paid
        visible: !!root.order && root.order.phase === "paid"
        width: parent.width
        height: implicitHeight
        interactive: false
        badgeSize: 88
        headingSize: 22
        order: root.order
        fromMovie: root.page.fromMovie
        onDone: root.page.leaveAfterPaid()
    }
    PaymentCountdown {
        id: countdown
        visible: !paid.visible
        width: parent.width
        expiresAt: root.order && root.order.phase === "waiting" ? root.order.expiresAt : undefined

        Column {
            id: panel

            readonly property bool live: !!root.order && BuyVipRules.inlineLive(root.order, countdown.remaining)
            // Live, or run out while the last check of the order runs.
            readonly property bool checking: !!root.order && root.order.phase === "waiting" && root.order.hasQr
            readonly property string status: root.order ? BuyVipRules.inlineStatus(root.order, countdown.remaining) : ""
            readonly property string note: root.order ? VipPurchase.transferNote(root.order.qrCode) : ""

            width: countdown.width
            spacing: 14

            VipText { text: "VIP " + root.view.title; color: KxTheme.textMuted }
            VipText {
                objectName: "inline-amount"
                text: root.order && root.order.amount >= 1 ? KxFormat.vnd(root.order.amount) : root.view.price
                weight: Font.Bold
                size: 30
            }
            PaymentQrBox {
                objectName: "inline-qr"
                visible: panel.live
                anchors.horizontalCenter: parent.horizontalCenter
                payload: panel.live ? root.order.qrCode : ""
                size: 260
            }
            PaymentQrPlaceholder {
                objectName: "inline-qr-placeholder"
                visible: !panel.live
                anchors.horizontalCenter: parent.horizontalCenter
                size: 260
                icon: KxIcons.alert
                text: (root.order ? BuyVipRules.inlineGone(root.order) : "") + ".\nTạo lại mã để thanh toán tiếp."
            }
            VipText {
                visible: panel.live
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                size: 13
                color: KxTheme.textMuted
                text: "Mở app ngân hàng trên điện thoại, quét mã. Số tiền và nội dung đã điền sẵn."
            }
            PaymentWaitingLine {
                objectName: "inline-status"
                visible: panel.checking
                width: parent.width
                text: panel.status
                fontSize: 13
                spinnerSize: 18
                gap: 8
            }
            VipText {
                objectName: "inline-note"
                visible: panel.live && panel.note !== ""
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                size: 12
                color: KxTheme.textMuted
                text: "Nội dung: " + panel.note + " · Mã đơn " + root.orderCode
            }
            KxTextButton {
                objectName: "inline-checkout"
                visible: panel.live && root.order.checkoutUrl !== ""
                anchors.horizontalCenter: parent.horizontalCenter
                label: "Mở trang thanh toán PayOS"
                action: () => root.page.openCheckout(root.order.checkoutUrl)
            }
            KxPrimaryButton {
                objectName: "inline-recreate"
                visible: !panel.live
                width: parent.width
                fullWidth: true
                size: KxButtonSize.large
                label: "Tạo lại mã"
                loading: root.page.busy
                action: blockWatch.value ? null : () => root.page.buyInline()
            }
        }
    }
}
