import QtQuick
import Tavirelo

// The VIP invitation of the desktop home; with payments the whole card and its "Mua VIP" button open the
// VIP page, without payments it is a plain block.
KxTvFocusable {
    id: root

    property bool payments: false
    property var push: null

    objectName: "home-vip-promo"
    padding: 18
    radius: 16
    action: payments ? () => root.push("/mua-vip") : null
    semanticLabel: "Lên VIP để xem và tải phim 4K"

    background: Rectangle {
        radius: 16
        color: KxTheme.goldContainer
        border.color: KxTheme.goldBorder
    }

    contentItem: Row {
        spacing: 14

        KxIcon { anchors.verticalCenter: parent.verticalCenter; svg: KxIcons.crown; size: 28; color: KxTheme.gold }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 28 - 14 - (buy.visible ? buy.width + 14 : 0)

            KxText {
                width: parent.width
                text: "Lên VIP để xem và tải phim 4K"
                textStyle: KxTextStyles.itemTitle
                font.pixelSize: 16
                elide: Text.ElideRight
            }
            KxText {
                width: parent.width
                text: root.payments ? "Từ 22.000 đ/tháng · thanh toán QR" : "Mua VIP trong app sắp mở"
                textStyle: KxTextStyles.itemMeta
                elide: Text.ElideRight
            }
        }
        KxPrimaryButton {
            id: buy

            objectName: "home-vip-buy"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.payments
            label: "Mua VIP"
            icon: KxIcons.crown
            size: KxButtonSize.medium
            action: () => root.push("/mua-vip")
        }
    }
}
