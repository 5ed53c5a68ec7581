import QtQuick
import Tavirelo

// Where the QR code would be, when there is none to show: a dark rounded square with an icon and a line.
Rectangle {
    id: root

    property real size: 232
    property string text
    property string icon: KxIcons.qr

    width: size
    height: size
    radius: 16
    color: KxTheme.surface
    border.width: 1
    border.color: KxTheme.borderSoft

    Column {
        anchors.centerIn: parent
        width: parent.width - 40
        spacing: 12

        KxIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            svg: root.icon
            size: 40
            color: KxTheme.textMuted
        }
        VipText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            size: 13
            lineHeightFactor: 1.5
            color: KxTheme.textMuted
            text: root.text
        }
    }
}
