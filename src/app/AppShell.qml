import QtQuick
import Tavirelo

// The frame around every page of the shell routes: works out the current destination and which
// destinations to offer, whether the phone shows its bottom bar, and where selections and searches go.
Item {
    id: root

    // The full current location (path and query) and the stack of shell pages.
    property string location
    property Item content: null

    readonly property string path: Routes.pathOf(location)
    readonly property string layout: KxLayout.layout
    readonly property bool rootPage: layout !== "phone" || ["/", "/tim-kiem", "/da-tai", "/tai-khoan"].includes(path)
    readonly property bool bottomBar: rootPage || Routes.isMovieDetail(path)
    readonly property bool shopEnabled: shop.hasValue && shop.value === true
    readonly property bool freeHdEnabled: freeHd.hasValue && freeHd.value === true
    readonly property real bottomInset: layout === "phone" && bottomBar ? 76 : 0
    readonly property var router: routerWatch.hasValue ? routerWatch.value : null
    readonly property alias adaptiveShell: adaptive

    readonly property var desktopDestinations: [
        { id: "home", label: "Trang chủ" },
        { id: "genres", label: "Thể loại" },
        { id: "schedule", label: "Lịch chiếu" },
        { id: "ranking", label: "Bảng xếp hạng" },
        { id: "treasure", label: "Zu Rad Eva" },
        { id: "freeHd", label: "Hoạt hình Full HD", badge: "Miễn phí", badgeStyle: KxNavBadgeStyle.Free },
        { id: "stories", label: "Đọc truyện" },
        { id: "notifications", label: "Thông báo" },
        { id: "favorites", label: "Yêu thích" },
        { id: "history", label: "Lịch sử xem" },
        { id: "downloads", label: "Đã tải" },
        { id: "account", label: "Tài khoản" },
    ].map(d => Object.assign({ icon: "", badge: "", badgeStyle: KxNavBadgeStyle.Count, tooltip: "" }, d))

    signal exitRequested()

    function offered(destinations) {
        return destinations.filter(d => (d.id !== "treasure" || shopEnabled) && (d.id !== "freeHd" || freeHdEnabled))
    }

    function select(id) {
        const target = Routes.navPath(id)
        if (target === "")
            return
        if (target === path) {
            if (target === "/")
                HomeFeed.refresh()
            return
        }
        router.go(target)
    }

    function search(text) {
        router.go(Routes.search(text))
    }

    Watch { id: shop; provider: "shopEnabledProvider" }
    Watch { id: freeHd; provider: "freeHdEnabledProvider" }
    Watch { id: routerWatch; provider: "routerProvider" }

    SharedPlayerHost {
        anchors.fill: parent
        location: root.location
        bottomInset: root.bottomInset
        content: KxAdaptiveShell {
            id: adaptive
            currentId: Routes.navIdFor(root.path)
            phoneDestinations: root.offered(KxNavDestinations.phone)
            desktopDestinations: root.offered(root.desktopDestinations)
            tvDestinations: root.offered(KxNavDestinations.tv)
            sidebarFooter: Component { DesktopSidebarVipCard {} }
            showBottomBar: root.bottomBar
            content: AnnouncementHost {
                content: root.content
                showAnnouncement: root.rootPage
            }
            onSelected: id => root.select(id)
            onSearched: text => root.search(text)
            onExitRequested: root.exitRequested()
        }
    }
}
