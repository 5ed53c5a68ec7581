import QtQuick
import QtQuick.Controls
import Tavirelo

// The shop on TV, driven by the arrows, OK and Back: the header with the realm and balance, the tab chips,
// then the catalogue grid, the bag grid or the leaderboard. Items open in the TV item dialog; the shop page
// (`page`) does the buying, equipping and reloading.
Rectangle {
    id: root

    property bool shopEnabled: false
    property bool signedIn: false
    property ShopPageModel page

    // The chip the user chose; the first tab shows while it is not among the tabs.
    property var selectedTab: null
    readonly property var tabs: catalog.hasValue ? ShopRules.tabs(catalog.value.categories, signedIn) : []
    readonly property string currentTab: ShopRules.currentTab(tabs, selectedTab)
    readonly property var me: meWatch.hasValue ? meWatch.value : null
    readonly property var balance: !signedIn ? null : me !== null ? ({ tuvi: me.tuvi, linhthach: me.linhthach })
                                   : catalog.hasValue ? catalog.value.balance : null
    readonly property string apiBase: ShopImages.apiBase(root)
    readonly property string busyItemId: page ? page.busyItemId : ""

    signal open(string path)

    objectName: "tv-shop"
    color: KxTheme.background

    Watch { id: catalog; provider: "shopCatalogProvider" }
    Watch { id: meWatch; provider: "shopMeProvider" }

    TvScaledCanvas {
        anchors.fill: parent

        Item {
            anchors { fill: parent; leftMargin: 36; rightMargin: 36; topMargin: 32 }

            KxEmptyState {
                objectName: "tv-shop-closed"
                anchors.centerIn: parent
                width: Math.min(parent.width, 640)
                visible: !root.shopEnabled
                layout: "tv"
                title: "Zu Rad Eva sắp mở"
                detail: "Tính năng này chưa được bật. Hãy quay lại sau."
            }
            KxLoadingState {
                anchors.centerIn: parent
                width: Math.min(parent.width, 720)
                visible: root.shopEnabled && !catalog.hasValue && catalog.failure === null
                variant: KxLoadingVariant.list
                count: 4
                layout: "tv"
                label: "Đang tải"
            }
            KxFailureState {
                objectName: "tv-shop-error"
                anchors.centerIn: parent
                width: Math.min(parent.width, 720)
                visible: root.shopEnabled && !catalog.hasValue && catalog.failure !== null
                layout: "tv"
                failedTitle: "Không tải được Zu Rad Eva"
                failure: catalog.failure
                retrying: catalog.loading
                retryAction: () => root.page.refresh()
            }
            Loader {
                anchors.fill: parent
                active: root.shopEnabled && catalog.hasValue
                sourceComponent: body
            }
        }
    }

    Component {
        id: body

        FocusScope {
            focus: true

            TvShopHeader {
                id: header

                width: parent.width
                signedIn: root.signedIn
                me: root.me
                loading: meWatch.loading && !meWatch.hasValue
                onSignIn: root.open("/dang-nhap")
                onFund: root.open("/donate")
            }
            Flow {
                id: chips

                anchors { top: header.bottom; topMargin: 14 }
                width: parent.width
                spacing: 12

                Repeater {
                    model: root.tabs

                    KxTvFocusable {
                        id: chip

                        required property var modelData
                        readonly property bool selected: modelData.id === root.currentTab

                        objectName: "tv-shop-tab-" + modelData.id
                        padding: 0
                        radius: 24
                        focusScale: 1.04
                        autofocus: selected
                        semanticLabel: modelData.title
                        Accessible.selected: selected
                        action: () => root.selectedTab = modelData.id

                        contentItem: Rectangle {
                            implicitWidth: chipText.implicitWidth + 40
                            implicitHeight: 48
                            radius: 24
                            color: chip.focused ? KxTheme.textPrimary : chip.selected ? KxTheme.greenFill : KxTheme.surface
                            border.width: chip.selected && !chip.focused ? 2 : 0
                            border.color: KxTheme.gold

                            KxText {
                                id: chipText

                                anchors.centerIn: parent
                                text: chip.modelData.title
                                textStyle: KxTextStyle { size: 18; weight: chip.selected || chip.focused ? 700 : 500 }
                                color: chip.focused ? KxTheme.background : chip.selected ? KxTheme.gold : KxTheme.textMuted
                                maximumLineCount: 1
                            }
                        }
                    }
                }
            }
            Flickable {
                id: scroller

                objectName: "tv-shop-scroll"
                // The clip reaches past the page's margins by the room a focused card's scale and ring take.
                readonly property int ringRoom: 16

                anchors { top: chips.bottom; topMargin: 6; left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: -ringRoom; rightMargin: -ringRoom }
                contentHeight: content.implicitHeight + 36 + scroller.ringRoom
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                TvFocusReveal { flickable: scroller }

                Loader {
                    id: content

                    x: scroller.ringRoom
                    y: scroller.ringRoom
                    width: parent.width - 2 * scroller.ringRoom
                    sourceComponent: root.currentTab === "__top" ? topView : root.currentTab === "__inventory" ? bagView : catalogView
                }
            }
        }
    }

    Component {
        id: catalogView

        Column {
            readonly property var sections: {
                const categories = catalog.value.categories
                for (let i = 0; i < categories.length; ++i) {
                    if (categories[i].id === root.currentTab)
                        return ShopRules.sections(categories[i])
                }
                return []
            }
            readonly property var grid: ShopRules.tvGrid(width)

            objectName: "tv-shop-catalog"
            spacing: 18

            KxEmptyState {
                width: parent.width
                visible: parent.sections.length === 0
                layout: "tv"
                title: "Chưa có vật phẩm nào"
            }
            Repeater {
                model: parent.sections

                Column {
                    id: section

                    required property var modelData

                    width: parent.width
                    spacing: 12

                    KxText {
                        visible: section.modelData.title !== null
                        text: section.modelData.title ?? ""
                        textStyle: KxTextStyle { size: 22; weight: 700 }
                    }
                    Flow {
                        width: parent.width
                        spacing: section.parent.grid.gap

                        Repeater {
                            model: section.modelData.items

                            TvShopItemCard {
                                required property var modelData

                                width: section.parent.grid.tileWidth
                                item: modelData
                                view: ShopRules.itemView(modelData, root.balance)
                                imageUrl: ShopImages.url(modelData.image, root.apiBase)
                                busy: root.busyItemId !== "" && root.busyItemId === modelData.id
                                onChosen: root.page.act(modelData, root.balance)
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: bagView

        Item {
            readonly property var items: root.me !== null ? root.me.inventory : []
            readonly property var grid: ShopRules.tvGrid(width)

            objectName: "tv-shop-bag"
            implicitHeight: root.me === null ? 360 : items.length === 0 ? 360 : bag.implicitHeight

            KxLoadingState {
                width: parent.width
                visible: root.me === null && meWatch.failure === null
                variant: KxLoadingVariant.list
                count: 3
                layout: "tv"
                label: "Đang tải"
            }
            KxErrorState {
                width: parent.width
                visible: root.me === null && meWatch.failure !== null
                layout: "tv"
                title: "Không tải được túi đồ"
                detail: meWatch.failure !== null && meWatch.failure.code !== undefined ? meWatch.failure.message : ""
                retryAction: () => meWatch.invalidate()
            }
            KxEmptyState {
                width: parent.width
                visible: root.me !== null && parent.items.length === 0
                layout: "tv"
                title: "Túi đồ trống"
                detail: "Hãy luyện hóa pháp bảo ở Zu Rad Eva."
            }
            Flow {
                id: bag

                width: parent.width
                spacing: parent.grid.gap

                Repeater {
                    model: bag.parent.items

                    KxTvFocusable {
                        id: card

                        required property var modelData
                        readonly property bool busy: root.busyItemId === modelData.id
                        readonly property var imageUrl: ShopImages.url(modelData.image, root.apiBase)

                        objectName: "tv-shop-inv-" + modelData.id
                        width: bag.parent.grid.tileWidth
                        padding: 0
                        focusScale: 1.04
                        semanticLabel: modelData.title + ", " + (modelData.equipped ? "đang mặc" : "đang ẩn")
                        action: () => {
                            if (root.busyItemId !== "")
                                return
                            const item = card.modelData
                            ShopDialogs.showTvShopItemDialog(card, card.imageUrl, item.title, {
                                subtitle: item.equipped ? "Đang hiện cạnh tên khi bình luận" : "Đang ẩn",
                                primaryLabel: item.equipped ? "Tháo" : "Mặc"
                            }).then(yes => {
                                if (yes && root.page)
                                    root.page.toggle(item)
                            })
                        }

                        contentItem: Rectangle {
                            implicitHeight: 232
                            radius: 16
                            color: card.focused ? KxTheme.surfaceHigh : KxTheme.surface

                            Column {
                                x: 12
                                y: 12
                                width: parent.width - 24
                                spacing: 10

                                TvShopItemImage { width: parent.width; imageUrl: card.imageUrl; title: card.modelData.title }
                                KxText {
                                    width: parent.width
                                    text: card.modelData.title
                                    textStyle: KxTextStyle { size: 17; weight: 700; color: "#ffe9c04f" }
                                    horizontalAlignment: Text.AlignHCenter
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                }
                            }
                            KxSpinner {
                                anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 16 }
                                visible: card.busy
                                color: KxTheme.gold
                            }
                            TvShopPill {
                                anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 12 }
                                width: Math.min(parent.width - 24, implicitWidth)
                                visible: !card.busy
                                label: card.modelData.equipped ? "Đang mặc" : "Đang ẩn"
                                textColor: card.modelData.equipped ? KxTheme.greenText : KxTheme.textMuted
                                color: "transparent"
                                border.color: card.modelData.equipped ? KxTheme.greenBorder : KxTheme.border
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: topView

        TvShopTopView { apiBase: root.apiBase }
    }
}
