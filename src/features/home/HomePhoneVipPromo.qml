import QtQuick
import Tavirelo

// The VIP invitation of the phone home; with payments the whole card opens the VIP page.
KxTvFocusable {
    id: root

    property bool payments: false
    property var push: null

    objectName: "home-vip-promo"
    padding: 14
    radius: 16
    action: payments ? () => root.push("/mua-vip") : null
    semanticLabel: "Lên VIP để xem và tải phim 4K"

    background: Rectangle {
        radius: 16
        color: KxTheme.goldContainer
        border.color: KxTheme.goldBorder
    }

    contentItem: Row {
        spacing: 12

        KxIcon { anchors.verticalCenter: parent.verticalCenter; svg: KxIcons.crown; size: 26; color: KxTheme.gold }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 26 - 12 - (chevron.visible ? 20 + 12 : 0)

            KxText {
                width: parent.width
                text: "Lên VIP để xem và tải phim 4K"
                textStyle: KxTextStyles.itemTitle
                elide: Text.ElideRight
            }
            KxText {
                width: parent.width
                text: root.payments ? "Từ 22.000 đ/tháng · thanh toán QR" : "Mua VIP trong app sắp mở"
                textStyle: KxTextStyles.itemMeta
                elide: Text.ElideRight
            }
        }
        KxIcon {
            id: chevron

            anchors.verticalCenter: parent.verticalCenter
            visible: root.payments
            svg: KxIcons.chevronRight
            size: 20
            color: KxTheme.textMuted
        }
    }
}
