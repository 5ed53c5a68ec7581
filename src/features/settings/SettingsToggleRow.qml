import QtQuick
import Tavirelo

// A row with a switch: a tap anywhere on it calls the change action with the opposite value; without a
// change action the row and its switch are disabled.
SettingsRow {
    id: root

    property bool value: false
    property var changeAction: null

    enabled: changeAction !== null
    tapAction: () => root.changeAction(!root.value)

    trailing: SettingsSwitch {
        value: root.value
        changeAction: root.changeAction
        label: root.label
        interactive: false
    }

    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: root.value
}
