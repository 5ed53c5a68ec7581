import QtQuick
import Tavirelo

// The VIP expiry reminder over the page: a dimming scrim (a tap on it closes) under a dialog card 520 wide
// on wide layouts or a bottom sheet on the phone, with the crown, the title, the expiry line, the
// explanation and the buttons. It stands outside every page, so it sets its own text direction.
Item {
    id: root

    required property VipReminderHostModel reminder
    property bool wide: true
    property var renewAction: null
    property var closeAction: null

    readonly property bool expired: reminder.stage === "expired"

    objectName: "vip-reminder-overlay"
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    Rectangle {
        objectName: "vip-reminder-scrim"
        anchors.fill: parent
        color: root.wide ? "#bf050806" : "#b8050806"

        TapHandler { onTapped: root.closeAction() }
    }

    Rectangle {
        id: card
        objectName: "vip-reminder-card"
        width: root.wide ? Math.min(520, root.width - 32) : root.width
        height: content.implicitHeight + 48 + (root.wide ? 0 : 12)
        x: (root.width - width) / 2
        y: root.wide ? (root.height - height) / 2 : root.height - height + radius
        radius: 20
        color: KxTheme.surface
        border.color: KxTheme.border
        Accessible.role: Accessible.Dialog
        Accessible.name: root.reminder.title

        // Taps on the card do not reach the scrim.
        TapHandler {}

        Rectangle {
            visible: !root.wide
            anchors.horizontalCenter: parent.horizontalCenter
            y: 10
            width: 40
            height: 4
            radius: 2
            color: KxTheme.borderStrong
        }

        Column {
            id: content
            x: 24
            y: root.wide ? 24 : 30
            width: card.width - 48
            spacing: 18

            Row {
                width: parent.width
                spacing: 14

                Rectangle {
                    width: 48
                    height: 48
                    radius: 14
                    color: KxTheme.goldContainer

                    KxIcon {
                        anchors.centerIn: parent
                        svg: KxIcons.crown
                        size: 26
                        color: KxTheme.gold
                    }
                }
                Column {
                    width: parent.width - 62
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4

                    VipText {
                        objectName: "vip-reminder-title"
                        width: parent.width
                        wrapMode: Text.Wrap
                        size: root.wide ? 24 : 21
                        weight: Font.ExtraBold
                        color: root.expired ? "#fff2b5a3" : "#fff4f2ed"
                        text: root.reminder.title
                        Accessible.role: Accessible.Heading
                    }
                    VipText {
                        objectName: "vip-reminder-expiry"
                        width: parent.width
                        visible: text !== ""
                        wrapMode: Text.Wrap
                        size: 13
                        color: KxTheme.textMuted
                        text: root.reminder.expiryLine
                    }
                }
            }
            VipText {
                objectName: "vip-reminder-body"
                width: parent.width
                wrapMode: Text.Wrap
                size: root.wide ? 14 : 13
                lineHeightFactor: 1.55
                color: KxTheme.textSoft
                text: root.reminder.body
            }
            Column {
                width: parent.width
                spacing: 10

                KxPrimaryButton {
                    objectName: "vip-reminder-renew"
                    visible: root.reminder.paymentsEnabled
                    fullWidth: true
                    size: KxButtonSize.large
                    autofocus: visible
                    label: "Gia hạn"
                    action: () => root.renewAction()
                }
                KxOutlineButton {
                    objectName: "vip-reminder-later"
                    visible: root.reminder.paymentsEnabled
                    fullWidth: true
                    size: KxButtonSize.medium
                    label: "Để sau"
                    action: () => root.closeAction()
                }
                VipText {
                    objectName: "vip-reminder-next"
                    width: parent.width
                    visible: root.reminder.paymentsEnabled && text !== ""
                    horizontalAlignment: Text.AlignHCenter
                    size: 12
                    color: KxTheme.textMuted
                    text: root.reminder.nextNote
                }
                KxPrimaryButton {
                    objectName: "vip-reminder-ok"
                    visible: !root.reminder.paymentsEnabled
                    fullWidth: true
                    size: KxButtonSize.large
                    autofocus: visible
                    label: "Đã hiểu"
                    action: () => root.closeAction()
                }
            }
        }
    }
}
