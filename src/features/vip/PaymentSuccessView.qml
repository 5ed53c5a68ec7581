import QtQuick
import Tavirelo

// A paid order: the badge, "Đã lên VIP", the thanks, the paid rows and the way on (back to the title when
// the page was opened from one), with the shop below when it is on. The system back runs the way on too.
Flickable {
    id: root

    property var order: null
    property bool fromMovie: false
    // The badge's size: 120 on the page, 88 in the desktop aside.
    property real badgeSize: 120
    property real headingSize: 26

    signal done()

    objectName: "payment-success"
    implicitHeight: column.implicitHeight + buttons.implicitHeight + 80
    contentHeight: Math.max(height, implicitHeight)
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    Watch { id: shopWatch; provider: "shopEnabledProvider" }
    Watch { id: routerWatch; provider: "routerProvider" }

    Column {
        id: column
        x: 20
        y: 32
        width: root.width - 40
        spacing: 16

        VipPaidBadge {
            anchors.horizontalCenter: parent.horizontalCenter
            size: root.badgeSize
        }
        VipText {
            objectName: "payment-paid-title"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Đã lên VIP"
            weight: Font.Bold
            size: root.headingSize
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        VipText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: KxTheme.textSoft
            text: VipPurchase.paidThanksText(root.order ? root.order.months : 0)
        }
        VipInfoGrid {
            width: parent.width
            gap: 10

            Repeater {
                model: root.order ? VipPurchase.paidInfoRows(root.order) : []

                VipInfoRow {
                    width: parent.width
                    label: modelData.label
                    value: modelData.value
                    valueColor: modelData.valueColor
                    valueWeight: modelData.bold ? Font.Bold : Font.Normal
                    valueKey: modelData.label === "VIP đến" ? "payment-vip-until" : ""
                }
            }
        }
    }
    Column {
        id: buttons
        x: 20
        width: root.width - 40
        y: Math.max(column.y + column.implicitHeight + 24, root.contentHeight - implicitHeight - 20)
        spacing: 10

        KxPrimaryButton {
            objectName: "payment-done"
            width: parent.width
            fullWidth: true
            size: KxButtonSize.large
            label: root.fromMovie ? "Xem tiếp phim đang chọn" : "Xong"
            action: () => root.done()
        }
        KxOutlineButton {
            objectName: "payment-shop"
            visible: shopWatch.value === true
            width: parent.width
            fullWidth: true
            label: "Dùng linh thạch ở Zu Rad Eva"
            action: () => routerWatch.value.go("/tu-bao-cac")
        }
    }
}
