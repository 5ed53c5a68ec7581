import QtQuick
import Tavirelo

// An episode of the TV downloads page: its picture, title, line (orange for a warning), the progress bar while
// it downloads, and its chips, in a dark panel that shows the gold ring while one of its chips has focus.
// Left and right move between the chips; a key that leads out of the row goes to the list.
TvFocusWithin {
    id: root

    // A row of tvDownloadRows.
    required property var row
    // Called with a chip's action and the record's id.
    property var act: null

    // Focuses the chip at `index`, the last one when there are fewer.
    function focusChip(index) {
        const chip = chips.itemAt(Math.min(index, chips.count - 1))
        if (chip)
            chip.forceActiveFocus()
    }
    function focusedChip() {
        for (let i = 0; i < chips.count; ++i)
            if (chips.itemAt(i).activeFocus)
                return i
        return 0
    }

    objectName: row.key
    radius: 16
    implicitHeight: panel.height

    Keys.onLeftPressed: event => { event.accepted = KxFocus.stepFocusWithin(chipRow, false) }
    Keys.onRightPressed: event => { event.accepted = KxFocus.stepFocusWithin(chipRow, true) }

    Rectangle {
        id: panel

        width: root.width
        height: Math.max(thumb.height, texts.implicitHeight) + 32
        radius: root.radius
        color: KxTheme.surface
        opacity: root.row.opacity

        KxRoundedClip {
            id: thumb

            x: 16
            y: 16
            width: 200
            height: 112
            radius: 10

            Rectangle {
                anchors.fill: parent
                color: KxTheme.surfaceLow
            }
            KxNetworkImage {
                anchors.fill: parent
                visible: root.row.thumb !== ""
                source: root.row.thumb
                displayWidth: 200
            }
        }
        Column {
            id: texts

            x: 236
            y: 16
            width: panel.width - 252
            spacing: 8

            DlText {
                width: parent.width
                text: root.row.title
                size: 19
                font.weight: Font.Bold
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            DlText {
                width: parent.width
                text: root.row.line
                size: 15
                color: root.row.warn ? KxTheme.orange : KxTheme.textMuted
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            KxProgressBar {
                visible: root.row.progress >= 0
                width: parent.width
                value: root.row.progress
                barHeight: 6
                radius: 3
                fillColor: KxTheme.gold
                trackColor: KxTheme.surfaceHigh
            }
            Item {
                width: 1
                height: 2
            }
            Row {
                id: chipRow

                spacing: 10

                Repeater {
                    id: chips

                    model: root.row.chips

                    TvChip {
                        required property var modelData

                        objectName: modelData.name
                        label: modelData.label
                        destructive: modelData.destructive
                        action: () => { if (root.act) root.act(modelData.action, root.row.id) }
                    }
                }
            }
        }
    }
}
