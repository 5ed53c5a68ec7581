import QtQuick
import Tavirelo

// The app's logo with a gold glow and a green check disc over its bottom-right corner, sticking out by a
// twelfth of the size.
Item {
    id: root

    property real size: 120
    readonly property real s: size / 120

    width: size
    height: size

    Rectangle {
        anchors.fill: parent
        anchors.margins: -3 * root.s
        radius: 28 * root.s + 3 * root.s
        color: "transparent"
        border.width: 3 * root.s
        border.color: Qt.rgba(0.914, 0.753, 0.310, 0.55)
    }
    KxLogoMark {
        anchors.fill: parent
        size: root.size
        radius: 28 * root.s
    }
    Rectangle {
        objectName: "vip-paid-check"
        x: root.size - 34 * root.s - 4 * root.s
        y: x
        width: 44 * root.s + 8 * root.s
        height: width
        radius: width / 2
        color: KxTheme.background

        Rectangle {
            anchors.centerIn: parent
            width: 44 * root.s
            height: width
            radius: width / 2
            color: KxTheme.green

            KxIcon {
                anchors.centerIn: parent
                svg: VipIcons.badgeCheck
                size: 24 * root.s
                color: "#ff0a0f0c"
            }
        }
    }
}
