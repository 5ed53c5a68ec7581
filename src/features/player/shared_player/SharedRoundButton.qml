import QtQuick
import Tavirelo

// A round icon button over the video: a translucent black circle of `size` with the icon at half its size,
// a splash clipped to the circle while pressed, the label as tooltip and spoken name. Its touch target is a
// square of at least 44 px centred on the circle; `inset` is how far the circle lies inside it, for placers
// that measure from the circle.
Item {
    id: root

    property string label
    property string icon
    property real size: 36

    signal tapped()

    readonly property real target: Math.max(size, 44)
    readonly property real inset: (target - size) / 2

    implicitWidth: target
    implicitHeight: target
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: tapped()
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            event.accepted = true
            root.tapped()
        }
    }

    Rectangle {
        id: circle
        objectName: "round-button-circle"
        anchors.centerIn: parent
        width: root.size
        height: root.size
        radius: root.size / 2
        color: "#8c000000"

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "#33f4f2ed"
            opacity: area.pressed ? 1 : area.containsMouse ? 0.5 : 0
            Behavior on opacity { NumberAnimation { duration: 120 } }
        }
        KxIcon {
            anchors.centerIn: parent
            svg: root.icon
            size: Math.round(root.size / 2)
            color: KxTheme.textPrimary
        }
        KxFocusRing {
            visible: root.activeFocus
            contentRadius: circle.radius
            gap: 2
            ringWidth: 2
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }

    KxToolTip {
        visible: area.containsMouse
        delay: 600
        text: root.label
    }
}
