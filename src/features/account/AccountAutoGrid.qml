import QtQuick

// Tiles that flow left to right and wrap, as many columns as fit tiles of at least `minTileWidth` with
// `gap` between them (1 to 99); every tile is `tileWidth` wide.
Flow {
    id: root

    property real minTileWidth: 240
    property real gap: 14

    readonly property int columns: Math.max(1, Math.min(99, Math.floor((width + gap) / (minTileWidth + gap))))
    readonly property real tileWidth: (width - (columns - 1) * gap) / columns

    spacing: gap
}
