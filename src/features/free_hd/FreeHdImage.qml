import QtQuick
import Tavirelo

// A picture of the free catalogue, or, without an address, a block of the placeholder colour with the
// caption in small half-transparent capitals; its corners rounded by `radius` (square by default).
KxRoundedClip {
    id: root

    property string url
    property string caption
    property real decodeWidth: 0

    radius: 0

    Rectangle {
        anchors.fill: parent
        color: KxTheme.surfaceHigh
    }
    KxNetworkImage {
        visible: root.url !== ""
        anchors.fill: parent
        source: root.url
        displayWidth: root.decodeWidth
    }
    FreeHdText {
        visible: root.url === ""
        anchors.centerIn: parent
        width: parent.width - 16
        horizontalAlignment: Text.AlignHCenter
        text: root.caption
        font.pixelSize: 11
        font.letterSpacing: 1
        color: Qt.rgba(1, 1, 1, 0.5)
        wrapMode: Text.Wrap
    }
}
