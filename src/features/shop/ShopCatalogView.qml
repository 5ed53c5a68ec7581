import QtQuick
import Tavirelo

// A category's items: untitled first, then one titled grid per sub-category; tiles sized from the width.
Column {
    id: root

    property var sections: []
    property var balance: null
    property bool desktop: false
    property string apiBase
    property string busyItemId

    readonly property var grid: ShopRules.itemGrid(width, desktop)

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
                width: parent.width
                spacing: root.grid.gap

                Repeater {
                    model: section.modelData.items

                    ShopItemCard {
                        required property var modelData

                        width: root.grid.tileWidth
                        item: modelData
                        view: ShopRules.itemView(modelData, root.balance)
                        imageUrl: ShopImages.url(modelData.image, root.apiBase)
                        desktop: root.desktop
                        busy: root.busyItemId !== "" && root.busyItemId === modelData.id
                        onAct: root.act(modelData)
                    }
                }
            }
        }
    }
}
