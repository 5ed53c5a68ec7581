import QtQuick
import Tavirelo

// An icon button of the player: a square of `size` with the icon centred, on a circle of `fill` when one is
// given, with the label as tooltip (after 600 ms) and spoken name.
Item {
    id: root

    property string label
    property real size: 40
    property var action: null
    property string icon
    property var fill
    property color iconColor: fill !== undefined ? KxTheme.textOnGold : KxTheme.textPrimary
    property real iconSize: Math.round(size * 0.5)

    function activate() {
        if (root.action)
            root.action()
    }

    implicitWidth: size
    implicitHeight: size

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: activate()

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        visible: root.fill !== undefined
        color: root.fill !== undefined ? root.fill : "transparent"
    }
    KxIcon {
        anchors.centerIn: parent
        svg: root.icon
        size: root.iconSize
        color: root.iconColor
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.activate()
    }
    KxToolTip {
        text: root.label
        delay: 600
        visible: root.label !== "" && mouse.containsMouse
    }
}
