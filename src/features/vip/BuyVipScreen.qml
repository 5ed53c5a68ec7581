import QtQuick
import Tavirelo

// "/mua-vip": choose a VIP plan and pay for it. Phone: an order, then the payment page; desktop: the order
// paid in the aside beside the plans (both also sell the plan for linh thạch); TV: the focused plan's QR
// code beside the plans. Builds that sell no VIP show the web-only page instead.
Rectangle {
    id: root

    property var routeState: ({})

    objectName: "buy-vip-screen"
    color: KxTheme.background

    Watch { id: hides; provider: "hidesInAppPurchaseProvider" }
    Watch { id: routerWatch; provider: "routerProvider" }
    BuyVipPageModel {
        id: pageModel
        router: routerWatch.hasValue ? routerWatch.value : null
        onToast: text => toaster.show(root, text)
    }
    VipToast { id: toaster }

    Loader {
        anchors.fill: parent
        focus: true
        sourceComponent: hides.value === true ? webOnly : KxLayout.layout === "tv" ? tv : KxLayout.layout === "desktop" ? desktop : phone
    }
    Component {
        id: webOnly

        VipWebOnlyScreen {}
    }
    Component {
        id: phone

        BuyVipPhone { page: pageModel }
    }
    Component {
        id: desktop

        BuyVipDesktop { page: pageModel }
    }
    Component {
        id: tv

        TvBuyVipView { page: pageModel }
    }
}
