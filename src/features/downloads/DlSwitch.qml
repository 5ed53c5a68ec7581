import QtQuick
import Tavirelo

// A 44 by 24 pill switch: gold with the knob at the right when on, dark with it at the left when off.
Rectangle {
    id: root

    property bool value: false
    property var onChanged_: null
    property string label

    width: 44
    height: 24
    radius: 12
    color: value ? KxTheme.gold : KxTheme.surfaceHigh
    Behavior on color { ColorAnimation { duration: 120 } }
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: value
    Accessible.name: label
    Accessible.onToggleAction: if (onChanged_) onChanged_(!value)

    Rectangle {
        width: 18
        height: 18
        radius: 9
        y: 3
        x: root.value ? root.width - width - 3 : 3
        color: root.value ? KxTheme.textOnGold : KxTheme.textMuted
        Behavior on x { NumberAnimation { duration: 120 } }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: if (root.onChanged_) root.onChanged_(!root.value)
    }
}
