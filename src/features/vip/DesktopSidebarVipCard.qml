import QtQuick
import Tavirelo

// The VIP card at the foot of the desktop sidebar: the account's VIP state; where buying is open, a tap leads
// to the plans. Nothing on an offline sign-in.
Item {
    id: root

    implicitWidth: card.implicitWidth
    implicitHeight: vip.shown ? card.implicitHeight : 0
    visible: vip.shown

    SidebarVipState { id: vip }
    Watch { id: routerWatch; provider: "routerProvider" }

    KxSidebarVipCard {
        id: card
        objectName: "sidebar-vip-card"
        width: parent.width
        title: vip.title
        subtitle: vip.subtitle
        tapAction: vip.tappable ? () => { if (routerWatch.value) routerWatch.value.push("/mua-vip", () => {}) } : null
    }
}
