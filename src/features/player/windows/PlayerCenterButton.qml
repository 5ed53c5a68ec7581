import QtQuick
import Tavirelo

// The big round button in the middle of the video: translucent dark with a light border, its label as tooltip
// and spoken name.
Rectangle {
    id: root

    property string label
    property real size: 76
    property string icon
    property real iconSize: 34
    property var action: null

    function activate() {
        if (root.action)
            root.action()
    }

    width: size
    height: size
    radius: size / 2
    color: mouse.containsMouse ? "#b3000000" : "#8c000000"
    border.width: 1
    border.color: "#59f4f2ed"

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: activate()

    KxIcon {
        anchors.centerIn: parent
        svg: root.icon
        size: root.iconSize
        color: KxTheme.textPrimary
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
        visible: mouse.containsMouse
    }
}
