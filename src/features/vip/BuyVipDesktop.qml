import QtQuick
import Tavirelo

// The buy-VIP page on the desktop: one scrolling page at most 1100 wide, the header, then the account's VIP
// line, the plans and the perks beside (from 808 wide) or above the aside, which holds the picked plan's
// intro with "Tạo mã QR" or, once an order was made for it, the inline payment panel.
Flickable {
    id: root

    property var page: null
    readonly property var selected: page.selected
    readonly property bool blocked: page.blockText !== ""
    readonly property real columnWidth: Math.min(1100, width - 64)
    readonly property var splitRule: BuyVipRules.desktopSplit(columnWidth)

    objectName: "buy-vip-desktop"
    contentHeight: column.implicitHeight + 64
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    Column {
        id: column
        x: (root.width - root.columnWidth) / 2
        y: 24
        width: root.columnWidth
        spacing: 24

        Row {
            spacing: 8

            KxIconButton {
                anchors.verticalCenter: parent.verticalCenter
                size: 40
                icon: KxIcons.back
                label: "Quay lại"
                action: () => root.page.back()
            }
            VipText {
                anchors.verticalCenter: parent.verticalCenter
                text: "Nâng cấp VIP"
                weight: Font.Bold
                size: 28
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }
        BuyVipState {
            width: parent.width
            page: root.page
            layout: "desktop"
            skeleton: skeletonView
            loaded: loadedView
        }
    }

    // The plans and the aside by the split of the width: side by side 28 apart, or stacked.
    component Split: Item {
        id: split

        property Item plans
        property Item side
        property bool sideBySide: false
        property real asideWidth: 400

        implicitHeight: sideBySide ? Math.max(plans.implicitHeight, side.implicitHeight)
                                   : plans.implicitHeight + 28 + side.implicitHeight
        Binding { target: split.plans; property: "width"; value: split.sideBySide ? split.width - 28 - split.asideWidth : split.width }
        Binding { target: split.side; property: "width"; value: split.asideWidth }
        Binding { target: split.side; property: "x"; value: split.sideBySide ? split.width - split.asideWidth : 0 }
        Binding { target: split.side; property: "y"; value: split.sideBySide ? 0 : split.plans.implicitHeight + 28 }
    }

    Component {
        id: skeletonView

        Item {
            implicitHeight: skeletonSplit.implicitHeight
            Accessible.role: Accessible.StaticText
            Accessible.name: "Đang tải gói VIP"

            Split {
                id: skeletonSplit
                width: parent.width
                sideBySide: root.splitRule.sideBySide
                asideWidth: root.splitRule.asideWidth
                plans: skeletonPlans
                side: skeletonAside
            }
            Column {
                id: skeletonPlans
                spacing: 14

                KxSkeleton { width: parent.width; height: 72 }
                Repeater {
                    model: 3
                    KxSkeleton { width: skeletonPlans.width; height: 84 }
                }
            }
            KxSkeleton {
                id: skeletonAside
                implicitHeight: 520
                height: 520
            }
        }
    }
    Component {
        id: loadedView

        Item {
            id: loaded

            implicitHeight: split.implicitHeight

            Split {
                id: split
                width: parent.width
                sideBySide: root.splitRule.sideBySide
                asideWidth: root.splitRule.asideWidth
                plans: plans
                side: asideCard
            }
            Column {
                id: plans
                spacing: 14

                VipCurrentStatusBox {
                    width: parent.width
                    status: root.page.status
                }
                Repeater {
                    model: root.page.views

                    VipDesktopPlanTile {
                        width: plans.width
                        view: modelData
                        selected: modelData.months === root.page.selectedMonths
                        action: () => root.page.pick(modelData.months)
                    }
                }
                Rectangle {
                    objectName: "buy-vip-perks"
                    width: parent.width
                    height: perks.implicitHeight + 36
                    radius: 16
                    color: KxTheme.surfaceLow
                    border.width: 1
                    border.color: KxTheme.borderSoft

                    Column {
                        id: perks
                        x: 18
                        y: 18
                        width: parent.width - 36
                        spacing: 10

                        Repeater {
                            model: ["Xem mọi phim bản 4K gốc, có HDR khi màn hình hỗ trợ",
                                    "Tải về xem không cần mạng trên máy tính, điện thoại, TV",
                                    "Dùng chung một gói cho 3 thiết bị: 1 điện thoại, 1 TV, 1 máy tính"]
                            VipPerkLine { width: perks.width; bullet: true; text: modelData }
                        }
                        VipPerkLine {
                            objectName: "buy-vip-monthly-gift"
                            visible: root.page.monthlyLinhthach > 0
                            width: perks.width
                            bullet: true
                            text: "Mỗi tháng VIP được " + root.page.monthlyLinhthach + " linh thạch ở Zu Rad Eva"
                        }
                    }
                }
            }
            Rectangle {
                id: asideCard
                objectName: "buy-vip-aside"
                implicitHeight: asideBody.height + 48
                height: implicitHeight
                radius: 20
                color: KxTheme.surfaceLow
                border.width: 1
                border.color: KxTheme.goldBorder

                Loader {
                    id: asideBody
                    x: 24
                    y: 24
                    width: parent.width - 48
                    height: item ? item.implicitHeight : 0
                    sourceComponent: root.page.inlineOrder !== "" ? inlinePanel : intro
                }
            }
        }
    }
    Component {
        id: intro

        Column {
            objectName: "buy-vip-intro"
            spacing: 16

            VipText { text: root.selected ? "VIP " + root.selected.title : ""; color: KxTheme.textMuted }
            VipText { text: root.selected ? root.selected.price : ""; weight: Font.Bold; size: 30 }
            PaymentQrPlaceholder {
                anchors.horizontalCenter: parent.horizontalCenter
                size: 260
                text: root.blocked ? root.page.blockText : "Bấm \"Tạo mã QR\" để hiện mã chuyển khoản."
            }
            VipText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                size: 13
                color: KxTheme.textMuted
                text: "Mở app ngân hàng trên điện thoại, quét mã. Số tiền và nội dung đã điền sẵn."
            }
            KxPrimaryButton {
                objectName: "buy-vip-create-qr"
                width: parent.width
                fullWidth: true
                size: KxButtonSize.large
                icon: KxIcons.qr
                label: "Tạo mã QR"
                loading: root.page.busy
                action: root.blocked ? null : () => root.page.buyInline()
            }
            VipLinhthachButton {
                width: parent.width
                months: root.page.selectedMonths
                boughtAction: () => root.page.leaveAfterPaid()
            }
        }
    }
    Component {
        id: inlinePanel

        VipInlinePayment {
            orderCode: root.page.inlineOrder
            view: root.selected
            page: root.page
        }
    }
}
