import QtQuick
import Tavirelo

// A square or round icon-only button (round unless a radius is given), with the label as tooltip and
// accessible name, and an optional gold dot at its top right. Without an action the icon is faint and
// the button cannot take focus.
KxTvFocusable {
    id: root

    property string icon
    property string label
    property real size: 44
    property real iconSize: 22
    property color color: KxTheme.textPrimary
    property var bg
    property bool dot: false
    // Read once: a TV is driven by its remote and gets no tooltips.
    property bool tooltips: true

    radius: size / 2
    enabled: action !== null
    focusScale: 1.0
    ringWidth: 2
    ringGap: 0
    semanticLabel: label
    Component.onCompleted: tooltips = !KxLayout.tvDevice

    contentItem: Rectangle {
        implicitWidth: root.size
        implicitHeight: root.size
        radius: root.radius
        color: root.bg !== undefined ? root.bg : "transparent"

        KxIcon {
            anchors.centerIn: parent
            svg: root.icon
            size: root.iconSize
            color: root.action !== null ? root.color : KxTheme.textFaint
        }
        Rectangle {
            objectName: "kx-icon-dot"
            visible: root.dot
            width: 8
            height: 8
            radius: 4
            anchors.top: parent.top
            anchors.topMargin: 10
            anchors.right: parent.right
            anchors.rightMargin: 11
            color: KxTheme.gold
        }
    }

    HoverHandler {
        id: hover
    }

    KxToolTip {
        objectName: "kx-icon-tooltip"
        text: root.label
        visible: root.tooltips && root.label !== "" && hover.hovered
    }
}
