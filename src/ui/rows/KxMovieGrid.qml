import QtQuick
import Tavirelo

// A grid of poster tiles: as many columns as fit (or `columns`), every tile one fixed height (the 2:3
// poster plus `textHeight`, grown with the user's text scale), so the grid never measures its tiles. Only the
// tiles in view are created. `delegate` builds a tile; it fills its cell and sees `index` and `model` (the
// entry's roles) as names of its own. While loading the grid shows `skeletonCount` poster skeletons.
//
//     KxMovieGrid {
//         model: titlesModel
//         textHeight: KxPosterSize.textHeightFor(KxPosterSize.desktop, false)
//         delegate: KxPosterCard { cardWidth: Infinity; title: model.title; imageUrl: model.poster }
//     }
FocusScope {
    id: root

    // A list model, or a number of tiles.
    property var model: 0
    property Component delegate: null
    // 0 computes the column count from the width.
    property int columns: 0
    property real columnGap: 16
    property real rowGap: 20
    // The height of the text block under each poster (KxPosterSize.textHeightFor or a fixed height).
    property real textHeight: 0
    property real leftPadding: 0
    property real rightPadding: 0
    property real topPadding: 0
    property real bottomPadding: 0
    // Whether the grid is as tall as all its tiles (for a grid inside another scrolling view).
    property bool shrinkWrap: false
    property bool interactive: true
    property bool loading: false
    property int skeletonCount: 12

    readonly property real extraHeight: Math.ceil(textHeight * Math.min(KxAccessibility.textScale, 1.3))
    readonly property var metrics: KxGridMetrics.compute(width - leftPadding - rightPadding, columnGap, 2 / 3,
                                                         extraHeight, columns)
    readonly property real tileWidth: metrics.tileWidth
    readonly property real tileHeight: metrics.tileHeight
    readonly property int columnCount: metrics.columns
    readonly property int tileCount: view.count
    readonly property int rowCount: Math.ceil(tileCount / columnCount)
    // The grid view itself, for screens that scroll it (contentY, positionViewAtIndex).
    readonly property alias view: view

    implicitHeight: shrinkWrap ? topPadding + bottomPadding + Math.max(0, rowCount * (tileHeight + rowGap) - rowGap) : 0

    GridView {
        id: view

        objectName: "kx-grid-view"
        x: root.leftPadding
        // One column gap wider than the tiles' area: every cell holds a tile and the gap after it.
        width: root.columnCount * cellWidth + 0.5
        height: root.height
        topMargin: root.topPadding
        bottomMargin: root.bottomPadding - root.rowGap
        cellWidth: root.tileWidth + root.columnGap
        cellHeight: root.tileHeight + root.rowGap
        interactive: root.interactive
        boundsBehavior: Flickable.StopAtBounds
        // Scrolled tiles never paint over what lies around the grid.
        clip: true
        focus: true
        model: root.loading ? root.skeletonCount : root.model
        delegate: Item {
            id: cell

            required property int index
            required property var model

            width: view.cellWidth
            height: view.cellHeight

            Loader {
                // The delegate's own names: the loader is the context object of what it loads.
                readonly property int index: cell.index
                readonly property var model: cell.model

                width: root.tileWidth
                height: root.tileHeight
                sourceComponent: root.loading ? skeleton : root.delegate
            }
        }
        onMovementStarted: Qt.inputMethod.hide()
    }

    Component {
        id: skeleton

        KxPosterSkeleton {
            objectName: "kx-grid-skeleton"
            aspectRatio: 2 / 3
            radius: 12
        }
    }
}
