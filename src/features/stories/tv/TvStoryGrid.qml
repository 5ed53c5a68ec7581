import QtQuick
import Tavirelo

// The grid of the TV story views: `columns` tiles a row, `tileWidth` by `tileHeight`, 20 apart across and
// `rowGap` apart down, with room around them for the focus ring; the arrows move within it and leave it at
// its edges. The delegate (a focus scope filling its cell) places its tile at `tileX(index)` and calls
// `follow(index)` when the tile gains focus.
GridView {
    id: grid

    property int columns: 3
    property real columnGap: 20
    property real tileHeight: 124
    property real rowGap: 18
    readonly property real ringRoom: 6
    readonly property real tileWidth: (width - 2 * ringRoom - columnGap * (columns - 1)) / columns

    function follow(index) {
        currentIndex = index
    }
    // The tile's left edge in its cell: the cells share the gaps, so the last tile ends at the grid's edge.
    function tileX(index) {
        return (index % columns) * columnGap / columns
    }

    cellWidth: Math.max(1, (width - 2 * ringRoom) / columns - 0.01)
    cellHeight: tileHeight + rowGap
    leftMargin: ringRoom
    rightMargin: ringRoom
    topMargin: ringRoom
    bottomMargin: ringRoom
    focus: true
    clip: true
    keyNavigationEnabled: true
    boundsBehavior: Flickable.StopAtBounds
    highlightFollowsCurrentItem: false
    highlightRangeMode: GridView.NoHighlightRange
}
