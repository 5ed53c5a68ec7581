import QtQuick
import Tavirelo

// A button of the in-page player's bottom bar: a 44 px target with a 20 px icon, gold while `active`, a
// round splash of radius 20 while pressed, the label as tooltip and spoken name.
Item {
    id: root

    property string label
    property string icon
    property bool active: false

    signal tapped()

    implicitWidth: 44
    implicitHeight: 44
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
        id: splash
        anchors.centerIn: parent
        width: 40
        height: 40
        radius: 20
        color: "#33f4f2ed"
        opacity: area.pressed ? 1 : area.containsMouse ? 0.5 : 0
    }
    KxIcon {
        anchors.centerIn: parent
        svg: root.icon
        size: 20
        color: root.active ? KxTheme.gold : KxTheme.textPrimary
    }
    KxFocusRing {
        anchors.fill: splash
        visible: root.activeFocus
        contentRadius: 20
        gap: 0
        ringWidth: 2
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
