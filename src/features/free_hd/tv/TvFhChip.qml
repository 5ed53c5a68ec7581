import QtQuick
import Tavirelo

// A chip of the TV free views: an optional icon and the label in a box of the given height, side padding and
// corners, in the selected colours when selected. Focusable; inert without an action or when not enabled.
KxTvFocusable {
    id: root

    property string label
    property bool selected: false
    property real chipHeight: 44
    property real sidePadding: 20
    property real cornerRadius: 12
    property real fontSize: 16
    property color selectedFill: "#ff3a2f0c"
    property color selectedText: KxTheme.goldHover
    property color fill: "#ff1c2320"
    property color textColour: KxTheme.textSoft
    property string iconPath
    property bool iconFilled: false

    radius: cornerRadius
    focusScale: 1.03
    semanticLabel: label
    focusPolicy: enabled ? Qt.TabFocus : Qt.NoFocus

    background: Rectangle {
        implicitHeight: root.chipHeight
        radius: root.cornerRadius
        color: root.selected ? root.selectedFill : root.fill
    }
    contentItem: Item {
        implicitWidth: row.implicitWidth + 2 * root.sidePadding
        implicitHeight: root.chipHeight

        Row {
            id: row

            anchors.centerIn: parent
            spacing: 8

            TvFhIcon {
                visible: root.iconPath !== ""
                anchors.verticalCenter: parent.verticalCenter
                path: root.iconPath
                size: root.fontSize + 2
                colour: text.color
                filled: root.iconFilled
            }
            FreeHdText {
                id: text

                anchors.verticalCenter: parent.verticalCenter
                text: root.label
                font.pixelSize: root.fontSize
                font.weight: Font.DemiBold
                color: root.selected ? root.selectedText : root.textColour
                opacity: root.enabled ? 1 : 0.5
            }
        }
    }
}
