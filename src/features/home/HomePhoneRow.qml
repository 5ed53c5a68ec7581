import QtQuick
import Tavirelo

// A sideways row of phone posters with "Xem tất cả"; nothing without titles.
KxMovieRow {
    id: root

    property var cards: []
    property string location
    property var push: null

    width: parent ? parent.width : 0
    visible: cards.length > 0
    height: visible ? implicitHeight : 0
    layout: "phone"
    actionLabel: "Xem tất cả"
    action: () => root.push(root.location)
    count: cards.length
    delegate: HomePosterCard {
        required property int index

        size: KxPosterSize.phone
        card: root.cards[index]
        push: root.push
    }
}
