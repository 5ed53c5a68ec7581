import QtQuick
import Tavirelo

// A small switch of the player's bars (40 × 22): the knob slides right and the track turns gold when on.
// A tap emits `toggled` with the opposite of `value`; the owner sets `value` back from what it hears.
Rectangle {
    id: root

    property bool value: false
    property string label
    signal toggled(bool value)

    objectName: "toggle-" + label
    implicitWidth: 40
    implicitHeight: 22
    radius: height / 2
    color: value ? KxTheme.gold : KxTheme.borderStrong
    Behavior on color { ColorAnimation { duration: 120 } }

    Accessible.role: Accessible.CheckBox
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: value
    Accessible.onToggleAction: root.toggled(!root.value)
    Accessible.onPressAction: root.toggled(!root.value)

    Rectangle {
        width: 16
        height: 16
        radius: 8
        y: 3
        x: root.value ? root.width - width - 3 : 3
        color: root.value ? KxTheme.textOnGold : KxTheme.textPrimary
        Behavior on x { NumberAnimation { duration: 120 } }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.toggled(!root.value)
    }
}
