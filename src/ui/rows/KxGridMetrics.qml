pragma Singleton
import QtQuick

// The sizing rule of poster grids: as many columns of at least 150 as fit, tiles sharing the width left by
// the gaps, every tile one fixed height (the poster plus a text block), so that a grid never measures its
// tiles' texts.
QtObject {
    readonly property real minimumTileWidth: 150

    // As many columns of at least minWidth (by default minimumTileWidth) as fit; 1 for a width that is
    // infinite, not a number or not above 0.
    function kxGridColumns(width, gap, minWidth) {
        if (!isFinite(width) || !(width > 0))
            return 1
        const least = minWidth !== undefined ? minWidth : minimumTileWidth
        return Math.max(1, Math.floor((width + gap) / (gap + least)))
    }

    // { columns, tileWidth, tileHeight }; columns given or computed from the width and gap.
    function compute(width, gap, aspect, extraHeight, columns) {
        const count = columns !== undefined && columns !== null && columns > 0 ? columns : kxGridColumns(width, gap)
        const tileWidth = Math.max(0, (width - (count - 1) * gap) / count)
        return { columns: count, tileWidth: tileWidth, tileHeight: tileWidth / aspect + extraHeight }
    }
}
