import QtQuick
import Tavirelo

// The shop's body on desktop and phone: the catalogue's loading and failure states, then the status area,
// the fund button, the tabs and the current tab's content, which a fast horizontal swipe moves along.
Column {
    id: root

    property bool desktop: false
    property bool signedIn: false
    property ShopPageModel page
    // The page's scroll, so that the catalogue draws only what shows.
    property Flickable scroller: null

    // The tab the user chose; the first tab shows while it is not among the tabs.
    property var selectedTab: null
    readonly property var tabs: catalog.hasValue ? ShopRules.tabs(catalog.value.categories, signedIn) : []
    readonly property string currentTab: ShopRules.currentTab(tabs, selectedTab)
    readonly property var me: meWatch.hasValue ? meWatch.value : null
    // The shop state's tu vi and linh thạch once loaded, else the catalogue's; none while signed out.
    readonly property var balance: !signedIn ? null : me !== null ? ({ tuvi: me.tuvi, linhthach: me.linhthach })
                                   : catalog.hasValue ? catalog.value.balance : null
    readonly property string layoutName: desktop ? "desktop" : "phone"
    readonly property string apiBase: ShopImages.apiBase(root)

    signal open(string path)

    spacing: 16

    Watch { id: catalog; provider: "shopCatalogProvider" }
    Watch { id: meWatch; provider: "shopMeProvider" }

    KxLoadingState {
        objectName: "shop-loading"
        width: parent.width
        visible: !catalog.hasValue && catalog.failure === null
        variant: KxLoadingVariant.list
        count: 4
        layout: root.layoutName
        label: "Đang tải"
    }
    KxFailureState {
        objectName: "shop-error"
        width: parent.width
        visible: !catalog.hasValue && catalog.failure !== null
        layout: root.layoutName
        failedTitle: "Không tải được Zu Rad Eva"
        failure: catalog.failure
        retrying: catalog.loading
        retryAction: () => root.page.refresh()
    }

    Loader {
        width: parent.width
        active: catalog.hasValue && root.signedIn
        visible: active
        sourceComponent: root.me !== null ? statusCards : meWatch.loading ? statusSkeleton : null

        Component {
            id: statusCards

            ShopStatusCards { me: root.me; desktop: root.desktop }
        }
        Component {
            id: statusSkeleton

            Item {
                implicitHeight: 16

                KxSkeleton { width: 120; height: 16 }
            }
        }
    }
    ShopLoginCard {
        width: parent.width
        visible: catalog.hasValue && !root.signedIn
        onSignIn: root.open("/dang-nhap")
    }
    KxOutlineButton {
        objectName: "shop-fund"
        visible: catalog.hasValue && root.signedIn
        icon: KxIcons.heart
        label: "Nạp linh thạch x2: đóng góp Quỹ xây dựng tông môn"
        action: () => root.open("/donate")
    }
    ShopTabBar {
        width: parent.width
        visible: catalog.hasValue
        tabs: root.tabs
        currentId: root.currentTab
        desktop: root.desktop
        onSelected: id => root.selectedTab = id
    }
    Item {
        id: swipeArea

        objectName: "shop-swipe-area"
        width: parent.width
        visible: catalog.hasValue
        height: content.item ? content.item.implicitHeight : 0

        Loader {
            id: content

            width: parent.width
            active: catalog.hasValue
            sourceComponent: root.currentTab === "__top" ? top : root.currentTab === "__inventory" ? inventory : catalogView
        }
        DragHandler {
            target: null
            xAxis.enabled: true
            yAxis.enabled: false
            grabPermissions: PointerHandler.CanTakeOverFromAnything
            onActiveChanged: {
                if (active)
                    return
                const next = ShopRules.swipeTarget(root.tabs, root.currentTab, centroid.velocity.x)
                if (next !== null)
                    root.selectedTab = next
            }
        }
    }

    Component {
        id: catalogView

        ShopCatalogView {
            sections: {
                const categories = catalog.value.categories
                for (let i = 0; i < categories.length; ++i) {
                    if (categories[i].id === root.currentTab)
                        return ShopRules.sections(categories[i])
                }
                return []
            }
            balance: root.balance
            desktop: root.desktop
            apiBase: root.apiBase
            busyItemId: root.page.busyItemId
            scroller: root.scroller
            onAct: item => root.page.act(item, root.balance)
        }
    }
    Component {
        id: inventory

        ShopInventoryView {
            me: root.me
            failure: meWatch.failure
            loading: meWatch.loading
            desktop: root.desktop
            apiBase: root.apiBase
            busyItemId: root.page.busyItemId
            onToggle: item => root.page.toggle(item)
            onRetry: meWatch.invalidate()
        }
    }
    Component {
        id: top

        RankingUsersView { desktop: root.desktop; shop: true }
    }
}
