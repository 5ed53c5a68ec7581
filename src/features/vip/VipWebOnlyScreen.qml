import QtQuick
import Tavirelo

// Stands for the VIP pages on builds that sell no VIP in the app: the VIP state updates by itself, and the VIP
// web page opens when one is configured.
Rectangle {
    id: root

    objectName: "vip-web-only"
    color: KxTheme.background

    Watch { id: routerWatch; provider: "routerProvider" }

    readonly property string address: VipWebPage.address(root)

    KxTopBar {
        id: bar
        width: parent.width
        backAction: () => {
            const router = routerWatch.value
            if (!router)
                return
            if (router.canPop)
                router.pop()
            else
                router.go("/")
        }
    }
    KxEmptyState {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        layout: KxLayout.layout === "desktop" ? "desktop" : "phone"
        icon: KxIcons.crown
        title: "Quản lý VIP trên web"
        detail: "Bản app này không bán VIP. Hạn VIP của tài khoản tự cập nhật trong app."
        actionLabel: root.address !== "" ? "Mở trang VIP trên web" : ""
        action: root.address !== "" ? () => VipWebPage.open(root) : null
    }
}
