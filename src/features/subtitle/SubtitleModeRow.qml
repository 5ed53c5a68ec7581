import QtQuick
import QtQuick.Templates as T
import Tavirelo

// "Hiện phụ đề" over one button per offered mode, side by side and equally wide; the current one has a
// gold border and tint and is marked selected. `choose` gets the tapped mode's name.
Column {
    id: root

    // [{ name, label }]
    property var modes: []
    property string current
    property var choose: name => {}

    spacing: 8

    KxText {
        text: "Hiện phụ đề"
        textStyle: KxTextStyle { size: 13; weight: Font.DemiBold; color: KxTheme.textSoft }
    }

    Row {
        id: buttons

        width: root.width
        spacing: 8

        Repeater {
            model: root.modes

            T.AbstractButton {
                id: button

                required property var modelData
                readonly property bool selected: modelData.name === root.current

                objectName: "subtitle-mode-" + modelData.name
                width: (buttons.width - buttons.spacing * (root.modes.length - 1)) / root.modes.length
                height: 38
                hoverEnabled: true
                focusPolicy: Qt.TabFocus
                onClicked: root.choose(modelData.name)

                Accessible.role: Accessible.Button
                Accessible.name: modelData.label
                Accessible.selectable: true
                Accessible.selected: selected

                background: Rectangle {
                    radius: 10
                    color: button.selected ? KxTheme.goldToneFill : button.hovered ? KxTheme.surfaceHigh : KxTheme.surfaceLow
                    border.width: button.selected ? 1.5 : 1
                    border.color: button.selected ? KxTheme.gold : KxTheme.border

                    KxFocusRing {
                        visible: button.visualFocus
                        contentRadius: 10
                        ringWidth: 2
                        gap: 2
                    }
                }

                contentItem: Text {
                    text: button.modelData.label
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    font.family: "BeVietnamPro"
                    font.pixelSize: 13
                    font.weight: button.selected ? Font.Bold : Font.Medium
                    color: button.selected ? KxTheme.goldHover : KxTheme.textPrimary
                    Accessible.ignored: true
                }
            }
        }
    }
}
