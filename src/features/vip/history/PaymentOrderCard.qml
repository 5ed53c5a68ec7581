import QtQuick
import Tavirelo

// One order of the payment history: the plan and amount, the status badge (green when it went through, red
// otherwise) with the linh thạch credited, then the label and value rows of `paymentOrderCard`.
Rectangle {
    id: root

    // A card of paymentHistoryView's "orders".
    required property var card

    objectName: "payment-order-card"
    implicitHeight: column.implicitHeight + 32
    radius: 14
    color: KxTheme.surface
    border.color: KxTheme.borderSoft

    Column {
        id: column
        x: 16
        y: 16
        width: root.width - 32
        spacing: 10

        Item {
            width: parent.width
            implicitHeight: Math.max(plan.implicitHeight, amount.implicitHeight)

            VipText {
                id: plan
                objectName: "payment-order-plan"
                width: parent.width - amount.implicitWidth - 12
                elide: Text.ElideRight
                size: 16
                weight: Font.Bold
                text: root.card.plan
            }
            VipText {
                id: amount
                anchors.right: parent.right
                size: 16
                weight: Font.Bold
                text: root.card.amount
            }
        }
        Item {
            width: parent.width
            implicitHeight: badge.height

            Rectangle {
                id: badge
                width: Math.min(badgeText.implicitWidth + 20, parent.width - stones.implicitWidth - 12)
                height: badgeText.implicitHeight + 8
                radius: height / 2
                color: root.card.successful ? "#ff11261a" : "#ff2a1512"

                VipText {
                    id: badgeText
                    objectName: "payment-order-status"
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, parent.width - 20)
                    elide: Text.ElideRight
                    size: 12
                    weight: Font.DemiBold
                    color: root.card.successful ? "#ffa9e59a" : "#fff2b5a3"
                    text: root.card.status
                }
            }
            VipText {
                id: stones
                objectName: "payment-order-stones"
                anchors.right: parent.right
                anchors.verticalCenter: badge.verticalCenter
                visible: text !== ""
                size: 13
                weight: Font.DemiBold
                color: KxTheme.gold
                text: root.card.stones
            }
        }
        Repeater {
            model: root.card.rows

            delegate: Item {
                required property var modelData

                objectName: "payment-order-row-" + modelData.key
                width: column.width
                implicitHeight: value.implicitHeight

                VipText {
                    id: label
                    width: Math.min(implicitWidth, parent.width / 2)
                    elide: Text.ElideRight
                    size: 13
                    color: KxTheme.textMuted
                    text: parent.modelData.label
                }
                VipText {
                    id: value
                    objectName: "payment-order-value"
                    anchors.right: parent.right
                    width: parent.width - label.width - 12
                    horizontalAlignment: Text.AlignRight
                    elide: Text.ElideRight
                    size: 13
                    weight: Font.DemiBold
                    color: parent.modelData.key === "order" ? KxTheme.textFaint : KxTheme.textPrimary
                    text: parent.modelData.value
                }
            }
        }
    }
}
