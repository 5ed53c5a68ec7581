import QtQuick
import Tavirelo

// The VIP box of the phone title page: the lock and what VIP gives (free access names what it leaves out),
// then the buy-VIP button, or the line that says where VIP is bought while payments are off.
Rectangle {
    id: root

    property var page
    property var actions

    objectName: "movie-vip-box"
    implicitHeight: column.height + 28
    radius: 14
    color: KxTheme.goldContainer
    border.width: 1
    border.color: KxTheme.goldBorder

    Column {
        id: column

        x: 14
        y: 14
        width: parent.width - 28
        spacing: 10

        Row {
            width: parent.width
            spacing: 10

            KxIcon {
                svg: KxIcons.lock
                size: 22
                color: KxTheme.gold
            }
            KxText {
                objectName: "movie-vip-line"
                width: parent.width - 32
                anchors.verticalCenter: parent.verticalCenter
                text: root.page.freeHls ? "Chưa VIP: xem miễn phí bản 1080p (tập có sẵn). Lên VIP để xem 4K và tải phim"
                                        : "Cần VIP để xem và tải phim"
                textStyle: KxTextStyles.itemTitle
                font.weight: Font.Bold
                wrapMode: Text.Wrap
            }
        }
        DetailButton {
            objectName: "detail-buy-vip"
            visible: root.page.paymentsEnabled
            width: parent.width
            height: 46
            radius: 12
            expand: true
            label: root.page.vipLabel
            backgroundColor: KxTheme.gold
            hoverBackgroundColor: KxTheme.goldHover
            foregroundColor: KxTheme.textOnGold
            fontSize: 15
            fontWeight: Font.Bold
            action: () => root.actions.buyVip()
        }
        KxText {
            objectName: "movie-vip-upsell"
            visible: !root.page.paymentsEnabled
            width: parent.width
            text: TitleLayout.vipUpsellText("Mua VIP trong app sắp mở")
            textStyle: KxTextStyles.itemMeta
            color: KxTheme.goldPale
            wrapMode: Text.Wrap
        }
    }
}
