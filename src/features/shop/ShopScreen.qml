import QtQuick
import QtQuick.Controls
import Tavirelo

// "/tu-bao-cac", the shop Zu Rad Eva: the user's realm and linh thạch, the fund button, a tab per catalogue
// category, the bag and the leaderboard. The page owns buying and equipping (ShopPageModel): one request at
// a time, confirmations and toasts here. On TV the TV shop view shows the same state.
Rectangle {
    id: root

    property var routeState: ({})

    readonly property var router: routerWatch.hasValue ? routerWatch.value : null
    readonly property bool enabled_: enabledWatch.value === true
    readonly property bool signedIn: signedInWatch.value === true
    readonly property string layout: KxLayout.layout
    readonly property bool tv: layout === "tv"

    function back() {
        if (!router)
            return
        if (router.canPop)
            router.pop()
        else
            router.go("/tai-khoan")
    }

    function open(path) {
        if (router)
            router.push(path, null)
    }

    function confirm(title, message, confirmLabel) {
        return KxDialogs.showKxConfirmDialog(root, title, message, confirmLabel,
                                             { cancelLabel: "Hủy", layout: root.tv ? "tv" : "" })
    }

    function toast(text) {
        KxDialogs.showSnackBar(root, text)
    }

    objectName: "shop-screen"
    color: KxTheme.background

    Watch { id: routerWatch; provider: "routerProvider" }
    Watch { id: enabledWatch; provider: "shopEnabledProvider" }
    Watch { id: signedInWatch; provider: "signedInProvider" }

    ShopPageModel {
        id: shop

        onToast: text => root.toast(text)
        onNavigate: path => root.open(path)
        onConfirmBuy: (item, title, message) => root.confirm(title, message, "Xác nhận").then(yes => {
            if (yes)
                shop.buy(item)
        })
        onConfirmRetry: (item, message) => root.confirm("Giao dịch bị trùng", message, "Thử lại").then(yes => {
            if (yes)
                shop.buy(item)
        })
    }

    Loader {
        anchors.fill: parent
        sourceComponent: root.tv ? tvView : root.layout === "desktop" ? desktop : phone
    }

    Component {
        id: desktop

        Flickable {
            id: desktopScroll

            objectName: "shop-scroll"
            contentHeight: desktopColumn.implicitHeight + 48
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: desktopColumn

                x: Math.max(24, (parent.width - width) / 2)
                y: 24
                width: Math.min(1240, root.width - 48)
                spacing: 20

                Row {
                    spacing: 8

                    KxIconButton {
                        objectName: "shop-back"
                        anchors.verticalCenter: parent.verticalCenter
                        icon: KxIcons.back
                        label: "Quay lại"
                        size: 44
                        iconSize: 22
                        color: KxTheme.textPrimary
                        action: () => root.back()
                    }
                    KxText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Zu Rad Eva"
                        textStyle: KxTextStyle { size: 28; weight: 800; color: KxTheme.textPrimary }
                        Accessible.role: Accessible.Heading
                    }
                }
                Loader {
                    width: parent.width
                    sourceComponent: root.enabled_ ? desktopBody : closed
                }
                Component {
                    id: desktopBody

                    ShopBody {
                        desktop: true
                        page: shop
                        signedIn: root.signedIn
                        scroller: desktopScroll
                        onOpen: path => root.open(path)
                    }
                }
            }
        }
    }

    Component {
        id: phone

        Item {
            KxTopBar {
                id: bar

                width: parent.width
                title: "Zu Rad Eva"
                backAction: () => root.back()
            }
            Loader {
                anchors { top: bar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
                sourceComponent: root.enabled_ ? phoneBody : closed
            }
            Component {
                id: phoneBody

                Flickable {
                    id: phoneScroll

                    objectName: "shop-scroll"
                    contentHeight: phoneContent.implicitHeight + 32
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true

                    ShopBody {
                        id: phoneContent

                        x: 16
                        y: 8
                        width: parent.width - 32
                        page: shop
                        signedIn: root.signedIn
                        scroller: phoneScroll
                        onOpen: path => root.open(path)
                    }
                }
            }
        }
    }

    Component {
        id: closed

        Item {
            implicitHeight: 420

            KxEmptyState {
                objectName: "shop-closed"
                anchors.centerIn: parent
                width: Math.min(parent.width, 520)
                layout: "phone"
                title: "Zu Rad Eva sắp mở"
                detail: "Tính năng này chưa được bật. Hãy quay lại sau."
            }
        }
    }

    Component {
        id: tvView

        TvShopView {
            shopEnabled: root.enabled_
            signedIn: root.signedIn
            page: shop
            onOpen: path => root.open(path)
        }
    }

    Keys.onBackPressed: event => { event.accepted = true; root.back() }
    Keys.onEscapePressed: event => { event.accepted = true; root.back() }
}
