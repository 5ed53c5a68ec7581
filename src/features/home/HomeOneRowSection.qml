import QtQuick
import Tavirelo

// A titled section of exactly one row of posters, as many as fit the width, with "Xem tất cả".
Column {
    id: root

    property string title
    property var cards: []
    property string location
    property var push: null

    readonly property int columns: KxGridMetrics.kxGridColumns(width, 16)
    readonly property var shown: cards.slice(0, Math.min(cards.length, columns))

    height: visible ? implicitHeight : 0

    KxSectionHeader {
        width: parent.width
        title: root.title
        layout: "desktop"
        actionLabel: "Xem tất cả"
        action: () => root.push(root.location)
    }
    Item { width: 1; height: 14 }
    KxMovieGrid {
        width: parent.width
        shrinkWrap: true
        interactive: false
        columns: root.columns
        columnGap: 16
        rowGap: 20
        textHeight: KxPosterSize.textHeightFor(KxPosterSize.desktop, true)
        model: root.shown
        delegate: HomePosterCard {
            cardWidth: Infinity
            size: KxPosterSize.desktop
            card: model?.modelData ?? ({})  // a tile being removed has no model
            push: root.push
        }
    }
}
