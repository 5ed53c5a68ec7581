import QtQuick
import Tavirelo

// A plan on the desktop: the length with its saving note and new expiry, the price large on the right.
VipPlanChoice {
    id: root

    property var view

    objectName: "buy-vip-plan-" + view.months
    radius: 16
    fill: selected ? KxTheme.goldContainer : KxTheme.surface
    implicitHeight: Math.max(texts.implicitHeight, price.implicitHeight) + 36
    accessibleLabel: "Gói " + view.title + ", " + view.price

    Column {
        id: texts
        x: 20
        anchors.verticalCenter: parent.verticalCenter
        width: root.width - 60 - price.width
        spacing: 3

        VipText { text: root.view.title; weight: Font.Bold; size: 17 }
        VipText { width: parent.width; wrapMode: Text.Wrap; text: root.view.note; size: 12; color: KxTheme.textMuted; visible: text !== "" }
        VipText { text: root.view.newExpiry; size: 12; color: KxTheme.textMuted; visible: text !== "" }
    }
    VipText {
        id: price
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        text: root.view.price
        weight: Font.Bold
        size: 22
    }
}
