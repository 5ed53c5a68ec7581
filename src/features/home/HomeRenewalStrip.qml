import QtQuick
import Tavirelo

// The VIP renewal reminder: the days left (and the expiry on desktop) and, with payments, "Gia hạn", which
// opens the VIP page. Without payments it is a plain block.
KxTvFocusable {
    id: root

    property var session: ({})
    property bool desktop: true
    property bool payments: false
    property var push: null

    readonly property string text: desktop ? session.renewalDesktop || "" : session.renewalDays || ""

    objectName: "home-renewal-strip"
    implicitHeight: desktop ? 44 : 46
    padding: 0
    radius: 12
    action: payments ? () => root.push("/mua-vip") : null
    semanticLabel: payments ? text + ", Gia hạn" : text

    background: Rectangle {
        radius: 12
        color: KxTheme.goldContainer
        border.color: KxTheme.goldBorder
        border.width: 1
    }

    contentItem: Item {
        Row {
            anchors.verticalCenter: parent.verticalCenter
            x: root.desktop ? 16 : 12
            width: parent.width - 2 * x
            spacing: 12

            KxText {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - (pill.visible ? pill.width + 12 : 0)
                text: root.desktop || !root.payments ? root.text : root.text + " · Gia hạn"
                color: KxTheme.goldHover
                font.pixelSize: 14
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
            Rectangle {
                id: pill

                anchors.verticalCenter: parent.verticalCenter
                visible: root.desktop && root.payments
                width: pillText.implicitWidth + 24
                height: 28
                radius: 14
                color: KxTheme.gold

                KxText {
                    id: pillText

                    anchors.centerIn: parent
                    text: "Gia hạn"
                    color: KxTheme.textOnGold
                    font.pixelSize: 13
                    font.weight: Font.Bold
                }
            }
        }
    }
}
