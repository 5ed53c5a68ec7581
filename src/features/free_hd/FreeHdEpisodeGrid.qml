import QtQuick

// Episode cells (its children) in rows of `columns`, all of one width with 8 between them, filling the grid's
// width; a short last row keeps the width of the rows above. Builds every cell it is given: callers pass one
// range of 50 at most.
//
//     FreeHdEpisodeGrid { width: parent.width; columns: 5; Repeater { model: range; FreeHdEpisodeCell { ... } } }
Grid {
    id: root

    readonly property real cellWidth: Math.max(0, (width - (columns - 1) * columnSpacing) / columns)

    function fitCells() {
        for (let i = 0; i < children.length; ++i)
            children[i].width = cellWidth
    }

    objectName: "free-hd-episode-grid"
    columns: 5
    columnSpacing: 8
    rowSpacing: 8
    onCellWidthChanged: fitCells()
    onChildrenChanged: fitCells()
}
