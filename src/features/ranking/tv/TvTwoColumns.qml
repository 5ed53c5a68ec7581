import QtQuick
import Tavirelo

// A TV list of cells two by two, 24 apart, with an optional header line over them; an odd last cell
// leaves the right half empty. Up and down go from line to line, left and right within a line; the list
// keeps the focused line in view. `cell` builds a cell and sees `modelData`.
ListView {
    id: root

    property var cells: []
    property string headerText
    property Component cell: null

    objectName: "tv-two-columns"
    model: Math.ceil(cells.length / 2)
    spacing: 16
    clip: false
    focus: true
    highlightMoveDuration: 0
    boundsBehavior: Flickable.StopAtBounds

    header: KxText {
        objectName: "tv-two-columns-header"
        width: root.width
        visible: root.headerText !== ""
        height: visible ? implicitHeight + 16 : 0
        text: root.headerText
        font.pixelSize: 16
        lineHeight: 1.5
        color: KxTheme.textMuted
        wrapMode: Text.Wrap
    }

    delegate: FocusScope {
        id: line

        required property int index

        objectName: "tv-two-columns-line"
        width: ListView.view.width
        height: Math.max(left.height, right.height)
        focus: ListView.isCurrentItem
        onActiveFocusChanged: if (activeFocus) root.currentIndex = index
        Keys.onLeftPressed: event => { if (right.activeFocus) left.forceActiveFocus(); event.accepted = true }
        Keys.onRightPressed: event => { if (right.item) right.forceActiveFocus(); event.accepted = true }

        Loader {
            id: left

            readonly property var modelData: root.cells[2 * line.index]

            width: (line.width - 24) / 2
            focus: true
            sourceComponent: root.cell
            onLoaded: item.focus = true
        }
        Loader {
            id: right

            readonly property var modelData: 2 * line.index + 1 < root.cells.length ? root.cells[2 * line.index + 1] : null

            x: left.width + 24
            width: left.width
            active: modelData !== null
            sourceComponent: root.cell
            onLoaded: item.focus = true
        }
    }
}
