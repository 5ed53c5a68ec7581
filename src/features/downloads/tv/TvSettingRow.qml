import QtQuick
import Tavirelo

// A setting of the TV downloads page: the label at the left and the value at the right, in a small rounded
// box with a chevron when it opens a picker. Enabled only with an action; announced as a toggle when
// `toggled` is a bool.
KxTvFocusable {
    id: root

    property string label
    property string value
    property color valueColor: KxTheme.textPrimary
    property bool picker: false
    property var toggled: undefined

    enabled: action !== null
    focusPolicy: enabled ? Qt.TabFocus : Qt.NoFocus
    radius: 10
    semanticLabel: label + ": " + value
    leftPadding: 18
    rightPadding: 14

    background: Rectangle {
        implicitHeight: 60
        radius: root.radius
        color: root.focused ? KxTheme.surfaceHigh : KxTheme.surface
    }
    contentItem: Item {
        implicitHeight: 60

        DlText {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - valueBox.width - 12
            text: root.label
            size: 16
            font.weight: Font.DemiBold
            color: root.enabled ? KxTheme.textPrimary : KxTheme.textMuted
            elide: Text.ElideRight
        }
        Rectangle {
            id: valueBox

            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: valueRow.implicitWidth + (root.picker ? 24 : 0)
            height: 36
            radius: 8
            color: root.picker ? KxTheme.surfaceHigh : "transparent"

            Row {
                id: valueRow

                anchors.centerIn: parent
                spacing: 6

                DlText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.value
                    size: 15
                    font.weight: Font.DemiBold
                    color: root.valueColor
                }
                KxIcon {
                    visible: root.picker
                    anchors.verticalCenter: parent.verticalCenter
                    svg: KxIcons.chevronRight
                    size: 16
                    rotation: 90
                    color: root.valueColor
                }
            }
        }
    }

    Accessible.role: toggled === undefined ? Accessible.Button : Accessible.CheckBox
    Accessible.checkable: toggled !== undefined
    Accessible.checked: toggled === true
}
