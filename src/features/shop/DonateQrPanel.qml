import QtQuick
import Tavirelo

// The order being paid: its amount (and fund), the QR code to scan in a bank app, the linh thạch it
// brings, the waiting line and "Đổi số tiền".
Column {
    id: root

    required property var order
    required property DonateFlow flow

    objectName: "donate-qr-panel"
    spacing: 14

    KxText {
        width: parent.width
        text: "Quét mã để đóng góp " + KxFormat.vnd(root.order.amount)
              + (root.flow.chosenGoalName !== "" ? " cho quỹ " + root.flow.chosenGoalName : "")
        textStyle: KxTextStyle { size: 17; weight: 800; color: "#fff4f2ed" }
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
    PaymentQrBox {
        objectName: "donate-qr"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.order.qrCode !== undefined && root.order.qrCode !== null
        payload: root.order.qrCode ?? ""
        size: 240
    }
    KxText {
        width: parent.width
        text: "Mở app ngân hàng, quét mã. Số tiền và nội dung đã điền sẵn. Nhận "
              + KxFormat.thousands(root.order.linhthach) + " linh thạch sau khi chuyển khoản."
        textStyle: KxTextStyles.body
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 8

        KxSpinner { size: 18; anchors.verticalCenter: parent.verticalCenter }
        KxText {
            anchors.verticalCenter: parent.verticalCenter
            text: "Đang chờ thanh toán…"
            textStyle: KxTextStyles.body
        }
    }
    KxTextButton {
        objectName: "donate-change-amount"
        anchors.horizontalCenter: parent.horizontalCenter
        label: "Đổi số tiền"
        action: () => root.flow.changeAmount()
    }
}
