import QtQuick
import Tavirelo

// A plan tile that can be picked by a tap, Enter, Select, Space or the game pad's A: gold border when picked,
// lighter under the mouse, a gold focus ring while it shows keyboard focus. Announced as a radio button of
// the plans.
FocusScope {
    id: root

    property bool selected: false
    property var action: null
    property string accessibleLabel
    property real radius: 14
    property color fill: KxTheme.surface
    readonly property bool hovered: mouse.containsMouse
    default property alias content: body.data

    implicitHeight: body.childrenRect.height
    activeFocusOnTab: true

    Accessible.role: Accessible.RadioButton
    Accessible.name: accessibleLabel
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: activate()

    function activate() {
        if (action)
            action()
    }

    Keys.onPressed: event => {
        if ([Qt.Key_Return, Qt.Key_Enter, Qt.Key_Select, Qt.Key_Space, Qt.Key_Launch0].includes(event.key)) {
            activate()
            event.accepted = true
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: root.fill
        border.width: 2
        border.color: root.selected ? KxTheme.gold : root.hovered ? KxTheme.borderStrong : KxTheme.borderSoft

        Behavior on border.color { ColorAnimation { duration: 120 } }
    }
    Item {
        id: body
        anchors.fill: parent
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.activate()
    }
    KxFocusRing {
        anchors.fill: parent
        contentRadius: root.radius
        visible: root.activeFocus && !mouse.pressed
    }
}
