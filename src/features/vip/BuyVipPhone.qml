import QtQuick
import Tavirelo

// The buy-VIP page on the phone: the header, then the account's VIP line, the 4K notice, the plans and the
// perks scrolling above the fixed foot with the block note, the pay button and the linh thạch button.
Item {
    id: root

    property var page: null
    readonly property var selected: page.selected
    readonly property bool blocked: page.blockText !== ""

    objectName: "buy-vip-phone"

    Row {
        id: header
        x: 8
        y: 8
        height: 52
        spacing: 4

        KxIconButton {
            anchors.verticalCenter: parent.verticalCenter
            size: 44
            icon: KxIcons.back
            label: "Quay lại"
            action: () => root.page.back()
        }
        VipText {
            anchors.verticalCenter: parent.verticalCenter
            text: "Nâng cấp VIP"
            weight: Font.Bold
            size: 20
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }
    Flickable {
        id: scroll
        anchors.top: header.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: loadedFoot.visible ? loadedFoot.top : parent.bottom
        contentHeight: body.implicitHeight + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        BuyVipState {
            id: body
            x: 16
            width: scroll.width - 32
            height: Math.max(implicitHeight, scroll.height - 24)
            page: root.page
            layout: "phone"
            skeleton: skeletonView
            loaded: plansView
        }
    }
    Column {
        id: loadedFoot
        visible: root.selected !== undefined
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        spacing: 10

        VipText {
            objectName: "buy-vip-block"
            visible: root.blocked
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            size: 13
            color: KxTheme.textMuted
            text: root.page.blockText
        }
        KxPrimaryButton {
            objectName: "buy-vip-pay"
            width: parent.width
            fullWidth: true
            buttonHeight: 54
            label: root.selected ? "Thanh toán " + root.selected.price + " bằng QR" : ""
            loading: root.page.busy
            action: root.blocked ? null : () => root.page.buyPhone()
        }
        VipLinhthachButton {
            width: parent.width
            months: root.page.selectedMonths
            boughtAction: () => root.page.leaveAfterPaid()
        }
    }

    Component {
        id: skeletonView

        Column {
            spacing: 14
            Accessible.role: Accessible.StaticText
            Accessible.name: "Đang tải gói VIP"

            KxSkeleton { width: parent.width; height: 72 }
            KxSkeleton { width: 120; height: 20 }
            Repeater {
                model: 3
                KxSkeleton { width: parent.width; height: 76 }
            }
            KxSkeleton { width: parent.width; height: 160 }
        }
    }
    Component {
        id: plansView

        Column {
            spacing: 14

            VipCurrentStatusBox {
                width: parent.width
                status: root.page.status
            }
            VipNoticeBox {
                objectName: "buy-vip-4k"
                visible: root.page.device4k !== undefined
                width: parent.width
                readonly property bool ok: root.page.device4k === true
                icon: ok ? VipIcons.deviceOk : VipIcons.deviceBad
                iconColor: ok ? "#ff6bd34e" : "#ffff8a65"
                title: ok ? "Máy này xem được phim 4K" : "Máy này không phát mượt phim 4K"
                body: ok ? "Đã kiểm: giải mã HEVC 10-bit 4K bằng phần cứng"
                         : "Chip không giải mã được HEVC 10-bit 4K. Bạn vẫn mua được để xem trên TV hoặc máy tính."
                background: ok ? "#ff11261a" : "#ff2a1512"
                borderColor: ok ? "#ff2e6b35" : "#ff7a3326"
                bodyColor: ok ? "#ffa9e59a" : "#fff2b5a3"
                alignTop: !ok
            }
            VipText {
                text: "Chọn gói"
                weight: Font.Bold
                size: 16
            }
            Repeater {
                model: root.page.views

                VipPhonePlanTile {
                    width: parent.width
                    view: modelData
                    selected: modelData.months === root.page.selectedMonths
                    action: () => root.page.pick(modelData.months)
                }
            }
            Rectangle {
                objectName: "buy-vip-perks"
                width: parent.width
                height: perks.implicitHeight + 32
                radius: 16
                color: KxTheme.surfaceLow
                border.width: 1
                border.color: KxTheme.borderSoft

                Column {
                    id: perks
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 10

                    Repeater {
                        model: ["Xem mọi phim bản 4K gốc", "Tải về xem offline trên điện thoại và Windows", "Xem trên Android TV",
                                "Dùng trên 3 thiết bị: điện thoại, TV, máy tính"]
                        VipPerkLine { width: perks.width; text: modelData }
                    }
                    VipPerkLine {
                        objectName: "buy-vip-gift"
                        visible: root.selected !== undefined && root.selected.linhthach > 0
                        width: perks.width
                        text: root.selected ? "Tặng " + root.selected.linhthach + " linh thạch dùng ở Zu Rad Eva" : ""
                    }
                }
            }
        }
    }
}
