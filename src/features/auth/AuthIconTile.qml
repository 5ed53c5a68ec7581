import QtQuick
import Tavirelo

// The gold drawing on its dark gold tile that heads a sign-in page, at the left edge of its own width (a
// page column may stretch it); the drawing takes a little over half of the tile.
Item {
    id: root

    property string icon
    property real size: 56

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        width: root.size
        height: root.size
        radius: Math.round(root.size * 0.28)
        color: KxTheme.goldFill

        KxIcon {
            anchors.centerIn: parent
            svg: root.icon
            size: Math.round(root.size * 0.55)
            color: KxTheme.gold
        }
    }
}
