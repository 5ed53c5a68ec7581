import QtQuick
import QtQuick.Templates as T
import Tavirelo

// A colour row: its label, then five round swatches; the one equal to `current` (any case) has a gold
// ring and is marked selected. `choose` gets the tapped swatch's "#RRGGBB".
Row {
    id: root

    property string label
    // [{ name, color, spokenLabel }]
    property var swatches: []
    property string current
    property var choose: color => {}

    spacing: 10

    KxText {
        width: 100
        anchors.verticalCenter: parent.verticalCenter
        text: root.label
        textStyle: KxTextStyle { size: 13; weight: Font.DemiBold }
    }

    Repeater {
        model: root.swatches

        T.AbstractButton {
            id: swatch

            required property var modelData
            readonly property bool selected: root.current.toUpperCase() === modelData.color

            objectName: "swatch-" + modelData.color + "-" + root.label
            width: 34
            height: 34
            hoverEnabled: true
            focusPolicy: Qt.TabFocus
            onClicked: root.choose(modelData.color)

            Accessible.role: Accessible.Button
            Accessible.name: modelData.spokenLabel
            Accessible.selectable: true
            Accessible.selected: selected

            background: Item {
                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: "transparent"
                    border.width: 2
                    border.color: swatch.selected ? KxTheme.gold : swatch.visualFocus || swatch.hovered ? KxTheme.borderStrong : "transparent"
                }
                Rectangle {
                    anchors.centerIn: parent
                    width: 28
                    height: 28
                    radius: 14
                    color: swatch.modelData.color
                    border.width: 1
                    border.color: Qt.rgba(1, 1, 1, 0.25)
                }
            }
        }
    }
}
