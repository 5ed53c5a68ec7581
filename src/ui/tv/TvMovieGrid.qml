import QtQuick
import Tavirelo

// A TV poster grid of fixed columns walked by the remote's arrows. `model` is a paged list
// (PagedListModel). Building a tile of the last two rows runs `endReachedAction` once the build is over;
// while the tiles do not fill the view (a page that brought few or none) it asks for the next page by
// itself, one at a time and a few in a row, so a short page never stalls the list. While more items load
// a row of placeholders follows the tiles. Up from the first row and the sides leave the grid unhandled.
//
//     TvMovieGrid { model: list; columns: 5; chooseAction: card => open(card); endReachedAction: () => list.loadMore() }
GridView {
    id: root

    property int columns: 5
    property var chooseAction: null
    // null: the grid never asks for more.
    property var endReachedAction: null
    property bool loadingMore: false
    // The poster's corner badge and caption of a MovieCard (a text or null); none by default.
    property var badgeOf: null
    property var subtitleOf: null

    // 16 around the grid, 18 between columns, 22 between rows: each cell holds its tile and half a gap on
    // each side, so the margins take the rest.
    readonly property real tileWidth: (width - 32 - (columns - 1) * 18) / columns
    readonly property real tileHeight: tileWidth * 1.5 + KxPosterSize.textHeightFor(KxPosterSize.tv, true) + 4

    function textOf(rule, card) {
        const text = rule && card ? rule(card) : null
        return text ?? ""
    }

    objectName: "tv-movie-grid"
    leftMargin: 7
    rightMargin: 7
    topMargin: 5
    bottomMargin: 5
    cellWidth: Math.max(1, (width - 14) / columns - 0.01)
    cellHeight: tileHeight + 22
    // Tiles scrolled past the top never paint over what lies above the grid.
    clip: true
    focus: true
    boundsBehavior: Flickable.StopAtBounds
    cacheBuffer: 0

    delegate: FocusScope {
        id: cell

        required property int index
        required property var model

        width: root.cellWidth
        height: root.cellHeight
        Component.onCompleted: {
            if (root.endReachedAction && index >= root.count - 2 * root.columns)
                Qt.callLater(root.endReachedAction)
        }

        KxPosterCard {
            readonly property var card: cell.model.item

            objectName: "tv-movie-" + (card?.id ?? "")
            x: 9
            y: 11
            width: root.tileWidth
            focus: true
            size: KxPosterSize.tv
            title: card?.title ?? ""
            imageUrl: card?.poster ?? ""
            subtitle: root.textOf(root.subtitleOf, card)
            topLeftBadge: root.textOf(root.badgeOf, card)
            topLeftTone: KxBadgeTone.scrim
            views: card?.views ?? 0
            typeLabel: card?.typeLabel ?? ""
            action: () => { if (root.chooseAction) root.chooseAction(card) }
            onActiveFocusChanged: if (activeFocus) root.currentIndex = cell.index
        }
    }

    footer: Row {
        x: 9
        topPadding: 11
        spacing: 18
        visible: root.loadingMore
        height: visible ? root.cellHeight : 0

        Repeater {
            model: root.loadingMore ? root.columns : 0

            KxSkeleton {
                objectName: "tv-grid-placeholder"
                width: root.tileWidth
                height: root.tileWidth * 1.5
                radius: 14
            }
        }
    }

    KxLoadMore {
        flickable: root
        list: root.model
        enabled: root.endReachedAction !== null
    }
}
