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
            delegate: Loader {
                required property var modelData
                width: column.width
                sourceComponent: modelData.divider ? divider : entry
                property var entryData: modelData
            }
        }
    }

    Component {
        id: divider
        Rectangle {
            height: 9
            color: "transparent"
            Rectangle {
                anchors.centerIn: parent
                width: parent.width
                height: 1
                color: KxTheme.border
            }
        }
    }
    Component {
        id: entry
        StoryTap {
            id: item
            readonly property var data: parent ? parent.entryData : null

            objectName: "story-audio-menu-" + (data ? data.value : "")
            height: 38
            radius: 6
            label: data ? data.text : ""
            action: () => {
                const value = data.value
                root.close()
                root.chosen(value)
            }
            Accessible.role: Accessible.MenuItem
            Accessible.checked: data ? data.ticked === true : false
            background: Rectangle {
                radius: 6
                color: hover.hovered ? "#1ff4f2ed" : "transparent"
                HoverHandler { id: hover }
            }
            contentItem: Row {
                spacing: 6
                leftPadding: 8
                Text {
                    width: 18
                    anchors.verticalCenter: parent.verticalCenter
                    text: item.data && item.data.ticked ? "✓" : ""
                    color: KxTheme.gold
                    font.family: "BeVietnamPro"
                    font.pixelSize: 14
                    font.weight: 700
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: item.width - 40
                    elide: Text.ElideRight
                    text: item.data ? item.data.text : ""
                    color: item.data && (item.data.gold || item.data.ticked) ? KxTheme.gold : KxTheme.textPrimary
                    font.family: "BeVietnamPro"
                    font.pixelSize: 14
                }
            }
        }
    }
}
