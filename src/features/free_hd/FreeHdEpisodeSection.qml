import QtQuick
import QtQuick.Controls
import Tavirelo

// An episode list of the free pages: a heading with a text at its right, the range chips when there are two
// or more (wrapping on the desktop, one scrolling row on the phone), then the cells of the range shown.
// Cells are { key, name, marked }; a marked cell is gold.
Column {
    id: root

    property string heading
    property string aside
    property var ranges: []
    property int rangeIndex: 0
    property var cells: []
    property bool desktop: false
    property int columns: 5

    signal rangeChosen(int index)
    signal episodeChosen(string key)

    objectName: "free-hd-episode-section"
    spacing: 12

    Item {
        width: parent.width
        height: Math.max(title.implicitHeight, side.implicitHeight)

        FreeHdText {
            id: title
            objectName: "free-hd-episode-heading"
            text: root.heading
            font.pixelSize: root.desktop ? 18 : 16
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
        }
        FreeHdText {
            id: side
            objectName: "free-hd-episode-aside"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: root.aside
            font.pixelSize: 13
            color: KxTheme.textMuted
        }
    }

    Component {
        id: rangePill

        FreeHdPill {
            required property int index
            required property string modelData

            objectName: "free-hd-range-" + index
            text: modelData
            selected: index === root.rangeIndex
            pillHeight: 32
            action: () => root.rangeChosen(index)
        }
    }
    Flow {
        visible: root.desktop && root.ranges.length >= 2
        width: parent.width
        spacing: 8

        Repeater {
            model: root.desktop && root.ranges.length >= 2 ? root.ranges : []
            delegate: rangePill
        }
    }
    Flickable {
        visible: !root.desktop && root.ranges.length >= 2
        width: parent.width
        height: visible ? phoneRanges.height : 0
        contentWidth: phoneRanges.width
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Row {
            id: phoneRanges
            spacing: 8

            Repeater {
                model: !root.desktop && root.ranges.length >= 2 ? root.ranges : []
                delegate: rangePill
            }
        }
    }

    FreeHdEpisodeGrid {
        width: parent.width
        columns: root.columns

        Repeater {
            model: root.cells

            FreeHdEpisodeCell {
                required property var modelData

                objectName: "free-hd-episode-" + modelData.key
                episode: modelData
                highlighted: modelData.marked
                action: () => root.episodeChosen(modelData.key)
            }
        }
    }
}
