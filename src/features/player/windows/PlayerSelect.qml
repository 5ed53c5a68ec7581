import QtQuick
import QtQuick.Templates as T
import Tavirelo

// A compact drop-down of the player's bars: 36 high, spoken with its label; the list opens above the field
// (the bar lies at the bottom). Choosing an item emits `chosen` with its value; closing without a choice does
// nothing. It takes no keyboard focus, so it draws no focus highlight; the screen's Esc closes it (closeList).
Rectangle {
    id: root

    property string label
    property var value
    property var items: []  // [{value, text}] in display order
    signal chosen(var value)

    readonly property int selectedIndex: items.findIndex(item => item.value === value)
    readonly property string text: selectedIndex >= 0 ? items[selectedIndex].text : ""
    readonly property alias opened: list.opened

    function choose(index) {
        list.close()
        root.chosen(items[index].value)
    }
    function closeList() {
        list.close()
    }

    implicitWidth: Math.max(72, shown.implicitWidth + 40)
    implicitHeight: 36
    radius: 10
    color: area.containsMouse || list.opened ? Qt.rgba(1, 1, 1, 0.1) : Qt.rgba(1, 1, 1, 0.05)
    border.width: 1
    border.color: list.opened ? KxTheme.goldBorder : KxTheme.border

    Accessible.role: Accessible.ComboBox
    Accessible.name: label
    Accessible.description: text
    Accessible.onPressAction: list.open()

    KxText {
        id: shown
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        font.pixelSize: 13
        color: KxTheme.textPrimary
        Accessible.ignored: true
    }
    KxText {
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: "▾"
        font.pixelSize: 12
        color: KxTheme.textMuted
        Accessible.ignored: true
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: list.opened ? list.close() : list.open()
    }

    // The rows' text as the list draws a chosen one, to size the list.
    FontMetrics {
        id: rowMetrics
        font.family: KxTextStyles.body.family
        font.pixelSize: 13
        font.weight: Font.DemiBold
    }

    T.Popup {
        id: list
        objectName: root.objectName === "" ? "" : root.objectName + "-list"
        // Above the field, its right edge on the field's (the selects sit at the right of the bottom bar), as
        // wide as its longest row and as tall as its rows; kept inside the window.
        x: root.width - width
        y: -height - 6
        implicitWidth: Math.max(root.width, 120, widestRow + 24 + leftPadding + rightPadding)
        implicitHeight: options.implicitHeight + topPadding + bottomPadding
        margins: 8
        padding: 6

        readonly property real widestRow: Math.max(0, ...root.items.map(item => rowMetrics.advanceWidth(item.text)))

        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent

        background: Rectangle {
            radius: 10
            color: KxTheme.surface
            border.color: KxTheme.border
        }

        contentItem: Column {
            id: options
            Repeater {
                model: root.items
                Rectangle {
                    id: option
                    required property var modelData
                    required property int index
                    readonly property bool selected: index === root.selectedIndex

                    objectName: "select-option-" + modelData.text
                    width: list.availableWidth
                    height: 32
                    radius: 6
                    color: optionArea.containsMouse ? Qt.rgba(1, 1, 1, 0.08) : "transparent"

                    Accessible.role: Accessible.ListItem
                    Accessible.name: modelData.text
                    Accessible.selected: selected
                    Accessible.onPressAction: root.choose(index)

                    KxText {
                        id: optionText
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        text: option.modelData.text
                        font.pixelSize: 13
                        font.weight: option.selected ? Font.DemiBold : Font.Normal
                        color: option.selected ? KxTheme.gold : KxTheme.textPrimary
                        Accessible.ignored: true
                    }
                    MouseArea {
                        id: optionArea
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.choose(option.index)
                    }
                }
            }
        }
    }
}
