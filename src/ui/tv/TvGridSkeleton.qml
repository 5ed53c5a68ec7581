import QtQuick
import Tavirelo

// The placeholder of a TvMovieGrid while its first page loads: two rows of 2:3 blocks, spaced as its tiles.
Grid {
    id: root

    readonly property real tileWidth: (width - 32 - (columns - 1) * 18) / columns

    objectName: "tv-grid-skeleton"
    padding: 16
    columnSpacing: 18
    rowSpacing: 22
    columns: 5

    Repeater {
        model: 2 * root.columns

        KxSkeleton {
            width: root.tileWidth
            height: root.tileWidth * 1.5
            radius: 14
        }
    }
}
