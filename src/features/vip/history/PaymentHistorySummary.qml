import QtQuick
import Tavirelo

// The head of the payment history: the signed-in user's VIP expiry and, when the history has one, the total
// of linh thạch received.
Rectangle {
    id: root

    // The formatted total, or "" for none.
    property string linhthachTotal

    objectName: "payment-history-summary"
    implicitHeight: 88
    radius: 14
    color: KxTheme.goldContainer
    border.color: KxTheme.goldBorder

    Watch { id: expiry; provider: "paymentSummaryExpiryProvider" }

    Column {
        anchors { left: parent.left; leftMargin: 18; verticalCenter: parent.verticalCenter }
        spacing: 6

        VipText { size: 13; color: KxTheme.textMuted; text: "VIP hết hạn" }
        VipText {
            objectName: "payment-history-expiry"
            size: 20
            weight: Font.ExtraBold
            text: expiry.hasValue ? expiry.value : "—"
        }
    }
    Column {
        anchors { right: parent.right; rightMargin: 18; verticalCenter: parent.verticalCenter }
        visible: root.linhthachTotal !== ""
        spacing: 6

        VipText { anchors.right: parent.right; size: 13; color: KxTheme.textMuted; text: "Linh thạch đã nhận" }
        VipText {
            objectName: "payment-history-stones-total"
            anchors.right: parent.right
            size: 20
            weight: Font.ExtraBold
            color: KxTheme.gold
            text: root.linhthachTotal
        }
    }
}
