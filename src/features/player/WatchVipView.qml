import QtQuick
import Tavirelo

// The watch page when the episode needs VIP: why, until when the viewer's VIP ran, and the way to buy it;
// where VIP cannot be bought in the app, a button without action that says so.
Rectangle {
    id: root

    property string message
    // A Date, or null.
    property var vipExpiry: null
    property bool paymentsEnabled: false

    signal buyVip()
    signal back()

    color: KxTheme.background

    KxStateMessage {
        anchors.fill: parent
        layout: KxLayout.layout
        icon: KxIcons.crown
        iconColor: KxTheme.gold
        tileColor: KxTheme.goldFill
        title: "Cần gói VIP để xem phim"
        detail: WatchViewText.vipRequiredDetail(root.message, root.vipExpiry)
        actionView: root.paymentsEnabled ? buy : closed
    }
    Component {
        id: buy

        KxPrimaryButton {
            objectName: "watch-buy-vip"
            size: KxButtonSize.medium
            icon: KxIcons.crown
            label: "Mua VIP"
            action: () => root.buyVip()
        }
    }
    Component {
        id: closed

        KxSecondaryButton {
            objectName: "watch-vip-closed"
            size: KxButtonSize.medium
            tone: "high"
            label: WatchViewText.paymentsClosedNote
        }
    }
    WatchBackButton {
        onTapped: root.back()
    }
}
