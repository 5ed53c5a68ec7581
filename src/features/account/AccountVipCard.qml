import QtQuick
import Tavirelo

// The VIP card: a gold-bordered dark card with the state and its detail, then the renew or buy button (which
// opens "/mua-vip") or, while buying is closed, the note. On desktop the headline reads "VIP · còn 12 ngày".
Rectangle {
    id: root

    // { status, detail, action ("none", "renew", "buy"), note, headline } of accountSessionProvider.
    property var card: ({})
    property bool desktop: false
    property var openAction: null

    objectName: "account-vip-card"
    implicitHeight: column.implicitHeight + 32
    radius: 14
    color: KxTheme.goldContainer
    border.width: 1
    border.color: KxTheme.goldBorder

    Column {
        id: column
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 8

        Item {
            width: parent.width
            implicitHeight: Math.max(crown.height, status.implicitHeight)

            Row {
                id: crown
                visible: !root.desktop
                spacing: 8
                anchors.verticalCenter: parent.verticalCenter

                KxIcon { svg: KxIcons.crown; size: 20; color: KxTheme.gold; anchors.verticalCenter: parent.verticalCenter }
                KxText {
                    text: "VIP"
                    color: KxTheme.gold
                    font.weight: Font.Bold
                    font.pixelSize: 15
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            KxText {
                id: status
                objectName: "account-vip-status"
                anchors.verticalCenter: parent.verticalCenter
                width: root.desktop ? parent.width : parent.width - crown.width - 12
                x: root.desktop ? 0 : parent.width - width
                text: root.desktop ? (root.card.headline ?? "") : (root.card.status ?? "")
                color: root.desktop ? KxTheme.gold : KxTheme.textPrimary
                font.pixelSize: root.desktop ? 17 : 14
                font.weight: root.desktop ? Font.Bold : Font.DemiBold
                horizontalAlignment: root.desktop ? Text.AlignLeft : Text.AlignRight
                elide: Text.ElideRight
            }
        }
        KxText {
            visible: text !== ""
            width: parent.width
            text: root.card.detail ?? ""
            wrapMode: Text.Wrap
            color: KxTheme.textSoft
            font.pixelSize: 13
        }
        KxText {
            objectName: "account-vip-note"
            visible: (root.card.action ?? "none") === "none" && text !== ""
            width: parent.width
            text: root.card.note ?? ""
            wrapMode: Text.Wrap
            color: KxTheme.textMuted
            font.pixelSize: 13
        }
        KxPrimaryButton {
            objectName: "account-vip-button"
            visible: (root.card.action ?? "none") !== "none"
            fullWidth: true
            label: root.card.action === "renew" ? (root.desktop ? "Gia hạn bằng QR" : "Gia hạn")
                                                : (root.desktop ? "Mua VIP bằng QR" : "Mua VIP")
            buttonHeight: root.desktop ? 40 : 44
            radius: 10
            action: () => { if (root.openAction) root.openAction("/mua-vip") }
        }
    }
}
