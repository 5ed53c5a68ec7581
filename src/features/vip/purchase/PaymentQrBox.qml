import QtQuick
import Tavirelo

// The transfer's QR code on a white rounded square, 12 inside its edges. Screen readers see one picture;
// a text too long for a code shows a line instead.
Rectangle {
    id: root

    // The QR text (`data` is every item's list of children).
    property string payload
    property real size: 232

    width: size
    height: size
    radius: 16
    color: "#ffffffff"

    Accessible.role: Accessible.Graphic
    Accessible.name: "Mã QR chuyển khoản PayOS"

    KxQrCode {
        id: code
        objectName: "payment-qr"
        anchors.fill: parent
        anchors.margins: 12
        text: root.payload
        moduleColor: "#ff000000"
        backgroundColor: "#ffffffff"
        visible: encoded
        Accessible.ignored: true
    }

    VipText {
        anchors.centerIn: parent
        width: parent.width - 24
        visible: !code.encoded
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        size: 13
        color: "#ff0a0f0c"
        text: "Không vẽ được mã QR"
    }
}
