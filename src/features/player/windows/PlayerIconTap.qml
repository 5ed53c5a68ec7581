import QtQuick
import Tavirelo

// A square tap target of the player with its icon centred, on a round fill when one is given (the icon then
// turns dark), a click cursor and the label as tooltip (600 ms) and spoken name.
Item {
    id: root

    property string label
    property real size: 40
    property var action: null
    property string icon  // an SVG text of KxIcons
    property var fill     // a colour, none = no fill
    // The hover text; empty = none (a wrapper shows its own).
    property string tooltipText: label

    readonly property bool filled: fill !== undefined && fill !== null

    function tap() {
        if (action)
            action()
    }

    implicitWidth: size
    implicitHeight: size

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: root.tap()

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        visible: root.filled
        color: root.filled ? root.fill : "transparent"
    }

    KxIcon {
        anchors.centerIn: parent
        svg: root.icon
        size: Math.round(root.size * 0.5)
        color: root.filled ? KxTheme.textOnGold : (area.containsMouse ? KxTheme.goldHover : KxTheme.textPrimary)
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tap()
    }

    KxToolTip {
        visible: area.containsMouse && root.tooltipText !== ""
        delay: 600
        text: root.tooltipText
    }
}
