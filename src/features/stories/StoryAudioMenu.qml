import QtQuick
import QtQuick.Templates as T
import Tavirelo

// The drop-down list of an audio bar button: entries { value, text, ticked, gold, divider }, one line each;
// choosing one closes the list and sends `chosen` with its value.
T.Popup {
    id: root

    property var entries: []

    signal chosen(var value)

    modal: true
    dim: false
    padding: 6
    implicitWidth: 260
    implicitHeight: column.implicitHeight + topPadding + bottomPadding

    background: Rectangle {
        radius: 10
        color: "#f20e1510"
        border.width: 1
        border.color: KxTheme.border
    }
    contentItem: Column {
        id: column

        Repeater {
            model: root.entries
            delegate: Item {
                id: slot
                required property var modelData

                width: column.width
                height: modelData.divider ? 9 : 38

                Rectangle {
                    visible: slot.modelData.divider === true
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    height: 1
                    color: KxTheme.border
                }
                StoryTap {
                    id: item
                    visible: slot.modelData.divider !== true
                    objectName: visible ? "story-audio-menu-" + slot.modelData.value : ""
                    anchors.fill: parent
                    radius: 6
                    label: slot.modelData.text || ""
                    action: visible ? () => {
                        const value = slot.modelData.value
                        root.close()
                        root.chosen(value)
                    } : null
                    Accessible.role: Accessible.MenuItem
                    Accessible.checked: slot.modelData.ticked === true
                    background: Rectangle {
                        radius: 6
                        color: hover.hovered ? "#1ff4f2ed" : "transparent"
                        HoverHandler { id: hover }
                    }
                    contentItem: Item {
                        Text {
                            x: 8
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            text: slot.modelData.ticked ? "✓" : ""
                            color: KxTheme.gold
                            font.family: "BeVietnamPro"
                            font.pixelSize: 14
                            font.weight: 700
                        }
                        Text {
                            anchors.left: parent.left
                            anchors.leftMargin: 32
                            anchors.right: parent.right
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                            text: slot.modelData.text || ""
                            color: slot.modelData.gold || slot.modelData.ticked ? KxTheme.gold : KxTheme.textPrimary
                            font.family: "BeVietnamPro"
                            font.pixelSize: 14
                        }
                    }
                }
            }
        }
    }
}
