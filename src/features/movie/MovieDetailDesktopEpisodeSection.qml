import QtQuick
import Tavirelo

// The episodes of the desktop title page: the header line ("Danh sách tập", the count on its baseline,
// and the range selector at the right when there are several ranges, below them when the line is too
// narrow), then 12 below the episode table, or the empty state when the title has no episode yet.
Column {
    id: root

    property var viewData
    property var actions

    objectName: "movie-episodes"
    spacing: 12

    Item {
        id: header

        readonly property bool oneLine: !selector.visible || heading.width + 24 + selector.implicitWidth <= width

        width: parent.width
        height: oneLine ? Math.max(heading.height, selector.visible ? selector.implicitHeight : 0)
                        : heading.height + 8 + selector.implicitHeight

        Item {
            id: heading

            y: header.oneLine ? (header.height - height) / 2 : 0
            width: title.implicitWidth + (count.visible ? 12 + count.implicitWidth : 0)
            height: title.implicitHeight

            Text {
                id: title

                text: "Danh sách tập"
                textFormat: Text.PlainText
                font.family: "BeVietnamPro"
                font.pixelSize: 20
                font.weight: Font.Bold
                color: KxTheme.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                id: count

                objectName: "episode-list-count"
                x: title.implicitWidth + 12
                anchors.baseline: title.baseline
                visible: root.viewData.episodeCountLabel !== ""
                text: root.viewData.episodeCountLabel
                textFormat: Text.PlainText
                font.family: "BeVietnamPro"
                font.pixelSize: 14
                color: KxTheme.textMuted
            }
        }

        EpisodeRangeSelector {
            id: selector

            x: header.oneLine ? header.width - implicitWidth : 0
            y: header.oneLine ? (header.height - implicitHeight) / 2 : heading.height + 8
            visible: root.viewData.ranges.length > 1
            caption: "Khoảng tập"
            ranges: root.viewData.ranges
            selectedIndex: root.viewData.rangeIndex
            spacing: 8
            selectAction: index => root.actions.selectRange(index)
        }
    }

    MovieDetailDesktopEpisodeTable {
        width: parent.width
        visible: root.viewData.hasEpisodes
        viewData: root.viewData
        actions: root.actions
    }

    KxEmptyState {
        objectName: "episode-empty"
        width: parent.width
        height: implicitHeight
        visible: !root.viewData.hasEpisodes
        layout: "desktop"
        title: "Chưa có tập nào"
        detail: "Phim đang được cập nhật, quay lại sau nhé."
    }
}
