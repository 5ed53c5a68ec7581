import QtQuick
import QtQuick.Controls
import Tavirelo

// The part picker of a story: a bottom sheet of at most 75% of the window, one row per part with its chapter
// range, the part that holds the current chapter marked. `answered` comes once, when the sheet has closed,
// with the chosen part or undefined; the sheet then removes itself.
Drawer {
    id: root

    property var parts: []
    property var current: null  // chapter number, or null
    property var chosen: undefined

    signal answered(var part)

    function titleOf(part) {
        return part.title !== "" ? part.title : part.key
    }
    function holdsCurrent(part) {
        return current !== null && current !== undefined && part.fromN <= current && current <= part.toN
    }

    objectName: "story-part-picker"
    edge: Qt.BottomEdge
    width: parent ? parent.width : 0
    height: Math.min(panel.implicitHeight, (parent ? parent.height : 0) * 0.75)
    modal: true
    dim: true
    interactive: true
    focus: true
    padding: 0
    onClosed: {
        answered(chosen)
        destroy()
    }
    background: Rectangle {
        radius: 20
        color: KxTheme.surface
        border.width: 1
        border.color: KxTheme.border
    }
    contentItem: Item {
        id: panel
        implicitHeight: 56 + 1 + root.parts.length * 52 + 16

        Column {
            anchors.fill: parent

            Text {
                width: parent.width
                height: 56
                leftPadding: 20
                verticalAlignment: Text.AlignVCenter
                text: "Chọn quyển / phần"
                color: KxTheme.textPrimary
                font.family: "BeVietnamPro"
                font.pixelSize: 17
                font.weight: 800
            }
            Rectangle {
                width: parent.width
                height: 1
                color: KxTheme.border
            }
            ListView {
                id: list
                width: parent.width
                height: root.height - 57
                clip: true
                model: root.parts
                delegate: StoryTap {
                    id: row
                    required property var modelData
                    readonly property bool marked: root.holdsCurrent(modelData)

                    objectName: "story-part-" + modelData.key
                    width: list.width
                    height: 52
                    radius: 0
                    label: root.titleOf(modelData) + ", chương " + modelData.fromN + " đến " + modelData.toN
                    action: () => {
                        root.chosen = modelData
                        root.close()
                    }
                    background: Rectangle { color: row.marked ? KxTheme.goldFill : "transparent" }
                    contentItem: Item {
                        Text {
                            x: 20
                            width: parent.width - range.width - 52
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            text: root.titleOf(row.modelData)
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: row.marked ? KxTheme.gold : KxTheme.textPrimary
                            font.family: "BeVietnamPro"
                            font.pixelSize: 15
                            font.weight: row.marked ? 700 : 400
                        }
                        Text {
                            id: range
                            anchors.right: parent.right
                            anchors.rightMargin: 20
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            text: "chương " + row.modelData.fromN + "–" + row.modelData.toN
                            color: KxTheme.textMuted
                            font.family: "BeVietnamPro"
                            font.pixelSize: 13
                        }
                    }
                }
            }
        }
    }
}
