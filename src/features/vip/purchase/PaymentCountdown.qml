import QtQuick
import Tavirelo

// Whatever it holds, redrawn every second while `expiresAt` lies ahead; the children read `remaining`
// (seconds left, negative once passed; undefined without an expiry time, when no timer runs).
//
//     PaymentCountdown { id: countdown; expiresAt: order.expiresAt
//         VipText { text: VipPurchase.formatCountdown(countdown.remaining) } }
Item {
    id: root

    property alias expiresAt: ticker.expiresAt
    readonly property var remaining: ticker.remaining
    readonly property alias ticker: ticker
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    PaymentCountdownTicker { id: ticker }

    Item {
        id: holder
        anchors.fill: parent
    }
}
