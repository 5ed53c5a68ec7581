import QtQuick
import Tavirelo

// The heading of the phone page's episodes: "Danh sách tập" over the episode count, and the range selector
// "Phần" at the end when the episodes come in several ranges.
Item {
    id: root

    property var page
    property var actions

    objectName: "movie-episode-header"
    implicitHeight: Math.max(36, heading.height, ranges.visible ? ranges.height : 0)

    Column {
        id: heading

        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - (ranges.visible ? ranges.width + 12 : 0)
        spacing: 2

        KxText {
            width: parent.width
            text: "Danh sách tập"
            textStyle: KxTextStyles.sectionTitle
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        KxText {
            objectName: "episode-list-count"
            visible: root.page.episodeCountLabel !== ""
            width: parent.width
            text: root.page.episodeCountLabel
            textStyle: KxTextStyles.itemMeta
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
    EpisodeRangeSelector {
        id: ranges

        visible: root.page.ranges.length > 1
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        caption: "Phần"
        ranges: root.page.ranges
        selectedIndex: root.page.rangeIndex
        spacing: 6
        selectAction: index => root.actions.selectRange(index)
    }
}
