import QtQuick
import Tavirelo

// Tiles that flow left to right and wrap, as many columns as fit tiles of at least `minTileWidth` with
// `gap` between them; every tile is `tileWidth` wide.
Flow {
    id: root

    property real minTileWidth: 240
    property real gap: 14

    readonly property int columns: KxGridMetrics.kxGridColumns(width, gap, minTileWidth)
    readonly property real tileWidth: (width - (columns - 1) * gap) / columns

    spacing: gap
}
