import QtQuick
import Tavirelo

// The QR code of `payload` in a rounded box of `size`: black modules on the box colour, 7 % of the size
// free on every side. Without a payload it shows the placeholder, if any. Screen readers see one picture
// named `label`.
Rectangle {
    id: root

    property real size: 240
    property string payload
    property string label
    property Component placeholder: null

    width: size
    height: size
    radius: 16
    color: "#ffffffff"

    Accessible.role: Accessible.Graphic
    Accessible.name: label

    KxQrCode {
        objectName: "tv-qr"
        anchors.centerIn: parent
        visible: root.payload !== ""
        width: root.size - 2 * 0.07 * root.size
        height: width
        text: root.payload
        moduleColor: "#ff000000"
        backgroundColor: root.color
        Accessible.ignored: true
    }

    Loader {
        anchors.centerIn: parent
        active: root.payload === ""
        sourceComponent: root.placeholder
    }
}
