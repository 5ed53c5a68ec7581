import QtQuick
import Tavirelo

// The QR box of the TV purchase views, following the payment's phase: a spinner while the order is made,
// its code while it waits, and after it a message: "Đã lên VIP", the closed order with "Tạo mã mới", or the
// failure with "Thử lại" (the button takes the focus).
TvQrBox {
    id: root

    required property TvPayModel pay

    objectName: "tv-pay-qr-area"
    payload: pay.phase === "waiting" ? pay.qrData : ""
    placeholder: pay.phase === "idle" || pay.phase === "creating" ? spinner : pay.phase === "waiting" ? null : message

    Component {
        id: spinner

        KxSpinner {
            objectName: "tv-pay-qr-spinner"
            size: 36
            color: "#ffe9c04f"
            semanticLabel: "Đang tải"
        }
    }
    Component {
        id: message

        Column {
            readonly property bool paid: root.pay.phase === "paid"

            width: root.size - 40
            spacing: 12

            KxIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                svg: parent.paid ? KxIcons.check : KxIcons.alert
                size: parent.paid ? 40 : 36
                color: parent.paid ? "#ff6bd34e" : root.pay.phase === "error" ? "#ffff8a65" : "#ff47524a"
            }
            VipText {
                objectName: "tv-pay-qr-message"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                size: 16
                weight: Font.Bold
                color: "#ff0a0f0c"
                text: root.pay.boxMessage
            }
            KxTvButton {
                objectName: "tv-pay-retry"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: !parent.paid
                label: root.pay.phase === "error" ? "Thử lại" : "Tạo mã mới"
                autofocus: !parent.paid
                action: parent.paid ? null : () => root.pay.retry()
            }
        }
    }
}
