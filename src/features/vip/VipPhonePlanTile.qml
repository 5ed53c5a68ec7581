import QtQuick
import Tavirelo

// A plan on the phone: a radio, the length with its tag and new expiry, the price over the price a month.
VipPlanChoice {
    id: root

    property var view

    objectName: "buy-vip-plan-" + view.months
    radius: 14
    implicitHeight: row.implicitHeight + 32
    accessibleLabel: "Gói " + view.title + ", " + view.price

    Row {
        id: row
        x: 16
        y: 16
        width: root.width - 32
        spacing: 14

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            radius: 10
            color: "transparent"
            border.width: 2
            border.color: root.selected ? KxTheme.gold : KxTheme.textFaint

            Rectangle {
                anchors.centerIn: parent
                width: 10
                height: 10
                radius: 5
                color: KxTheme.gold
                visible: root.selected
            }
        }
        Column {
            width: row.width - 34 - prices.width - 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            VipText { text: root.view.title; weight: Font.Bold; size: 16 }
            VipText { text: root.view.tag; size: 12; color: KxTheme.textMuted; visible: text !== "" }
            VipText { text: root.view.newExpiry; size: 12; color: KxTheme.textMuted; visible: text !== "" }
        }
        Column {
            id: prices
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            VipText { anchors.right: parent.right; text: root.view.price; weight: Font.Bold; size: 16 }
            VipText { anchors.right: parent.right; text: root.view.perMonth; size: 12; color: KxTheme.textMuted }
        }
    }
}
