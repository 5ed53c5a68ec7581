import QtQuick
import Tavirelo

// The settings switch: a 44 by 24 pill with an 18-point knob, gold with the knob at the right when on.
// A tap calls the change action with the opposite value; without one it is disabled. Inside a toggle row
// the row takes the taps (interactive false), so one tap changes the value once.
Item {
    id: root

    property bool value: false
    property var changeAction: null
    property string label
    property bool interactive: true

    readonly property bool usable: changeAction !== null

    implicitWidth: 44
    implicitHeight: 24

    Rectangle {
        objectName: "settings-switch-track"
        anchors.fill: parent
        radius: height / 2
        color: root.value ? KxTheme.gold : KxTheme.border
        opacity: root.usable ? 1 : 0.6

        Rectangle {
            objectName: "settings-switch-knob"
            width: 18
            height: 18
            radius: 9
            y: 3
            x: root.value ? parent.width - width - 3 : 3
            color: root.value ? KxTheme.textOnGold : root.usable ? "#ffd9ddd9" : "#ff6d746f"
            Behavior on x {
                enabled: !KxAccessibility.reduceMotion
                NumberAnimation { duration: 120 }
            }
        }
    }

    TapHandler {
        enabled: root.interactive && root.usable
        onTapped: root.changeAction(!root.value)
    }

    Accessible.role: Accessible.CheckBox
    Accessible.name: root.label
    Accessible.checkable: true
    Accessible.checked: root.value
    Accessible.ignored: !root.interactive
}
