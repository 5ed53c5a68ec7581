import QtQuick
import Tavirelo

// A control of the player's bars with its label as a tooltip over it; it centres the control in a row at
// least 40 high, so that controls of different heights line up.
Item {
    id: root

    property string label
    property int delay: 400
    default property alias content: holder.data

    readonly property Item child: holder.children.length > 0 ? holder.children[0] : null

    implicitWidth: child ? child.width : 0
    implicitHeight: Math.max(40, child ? child.height : 0)

    Item {
        id: holder
        width: root.implicitWidth
        height: root.child ? root.child.height : 0
        anchors.verticalCenter: parent.verticalCenter
    }

    HoverHandler {
        id: hover
    }

    KxToolTip {
        visible: hover.hovered && root.label !== ""
        delay: root.delay
        text: root.label
    }
}
