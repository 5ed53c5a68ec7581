import QtQuick
import Tavirelo

// One line of an information grid: the label on the left half, the value right-aligned on the right half.
// With an action, the value shows the hand cursor and a click on its half runs the action.
Item {
    id: root

    property string label
    property string value
    property color valueColor: "#fff4f2ed"
    property int valueWeight: Font.DemiBold
    property var action: null
    property string valueKey

    implicitHeight: Math.max(labelText.implicitHeight, valueText.implicitHeight)

    VipText {
        id: labelText
        anchors.left: parent.left
        width: (parent.width - 8) / 2
        wrapMode: Text.Wrap
        size: 13
        color: KxTheme.textMuted
        text: root.label
    }
    VipText {
        id: valueText
        objectName: root.valueKey
        anchors.right: parent.right
        width: (parent.width - 8) / 2
        horizontalAlignment: Text.AlignRight
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        size: 13
        weight: root.valueWeight
        color: root.valueColor
        text: root.value

        MouseArea {
            anchors.fill: parent
            enabled: typeof root.action === "function"
            cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: root.action()
        }
    }
}
