import QtQuick
import Tavirelo

// A category's items: untitled first, then one titled grid per sub-category; tiles sized from the width.
// Inside the page's scroll (`scroller`) only the cards near the visible part are drawn and hold their
// pictures.
Column {
    id: root

    property var sections: []
    property var balance: null
    property bool desktop: false
    property string apiBase
    property string busyItemId
    // The page's scroll; without one every card is drawn.
    property Flickable scroller: null

    readonly property var grid: ShopRules.itemGrid(width, desktop)
    // The part of this view that shows, widened by a screen's worth either way; follows the scroll and any
    // change of the page's length above the view.
    readonly property real reach: scroller ? scroller.height : 0
    readonly property real viewTop: scroller ? (scroller.contentY, scroller.contentHeight,
                                                scroller.contentItem.mapToItem(root, 0, scroller.contentY).y - reach)
                                             : -Infinity
    readonly property real viewBottom: scroller ? viewTop + 3 * reach : Infinity

    signal act(var item)

    objectName: "shop-catalog"
    spacing: 16

    KxEmptyState {
        objectName: "shop-catalog-empty"
        width: parent.width
        height: 320
        visible: root.sections.length === 0
        layout: "phone"
        title: "Chưa có vật phẩm nào"
    }
    Repeater {
        model: root.sections

        Column {
            id: section

            required property var modelData

            width: root.width
            spacing: 10

            KxText {
                visible: section.modelData.title !== null
                text: section.modelData.title ?? ""
                textStyle: KxTextStyles.sectionTitle
                color: KxTheme.textPrimary
            }
            Flow {
                id: flow

                width: parent.width
                spacing: root.grid.gap

                Repeater {
                    model: section.modelData.items

                    // Keeps the card's place while the card itself is not drawn.
                    Item {
                        id: tile

                        required property var modelData
                        readonly property real place: section.y + flow.y + y
                        readonly property bool near: place < root.viewBottom && place + height > root.viewTop

                        width: root.grid.tileWidth
                        height: card.implicitHeight

                        ShopItemCard {
                            id: card

                            width: parent.width
                            visible: tile.near
                            item: tile.modelData
                            view: ShopRules.itemView(tile.modelData, root.balance)
                            imageUrl: tile.near ? ShopImages.url(tile.modelData.image, root.apiBase) : null
                            desktop: root.desktop
                            busy: root.busyItemId !== "" && root.busyItemId === tile.modelData.id
                            onAct: root.act(tile.modelData)
                        }
                    }
                }
            }
        }
    }
}
