import QtQuick
import Tavirelo

// One notification: its kind's icon (gold for VIP notices), the title above the relative time, and a gold
// dot while unread, on a filled row while unread. Read as one button. The texts come from the service and
// show as plain text.
Rectangle {
    id: root

    required property var notification
    property bool desktop: false
    property var action: null

    readonly property bool unread: notification.unread
    readonly property bool vip: notification.kind === "vip"

    objectName: "notification-tile-" + notification.notificationId
    implicitHeight: Math.max(68, texts.implicitHeight + 24)
    radius: desktop ? 12 : 0
    color: unread ? KxTheme.surface : KxTheme.transparent

    Accessible.role: Accessible.Button
    Accessible.name: (unread ? "Chưa đọc. " : "") + notification.title + ". " + notification.time
    Accessible.onPressAction: if (root.action) root.action()

    TapHandler { onTapped: if (root.action) root.action() }
    HoverHandler { cursorShape: Qt.PointingHandCursor }

    Rectangle {
        id: iconTile

        anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
        width: 40
        height: 40
        radius: 12
        color: root.vip ? KxTheme.goldFill : KxTheme.surfaceHigh

        KxIcon {
            anchors.centerIn: parent
            svg: root.notification.iconSvg
            size: 20
            color: root.vip ? KxTheme.gold : KxTheme.textMuted
        }
    }

    Column {
        id: texts

        anchors { left: iconTile.right; leftMargin: 12; right: dot.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
        spacing: 4

        KxText {
            objectName: "notification-title"
            width: parent.width
            text: root.notification.title
            textFormat: Text.PlainText
            textStyle: KxTextStyle { size: 14; weight: root.unread ? 700 : 400; color: KxTheme.textPrimary; lineHeight: 1.35 }
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }
        KxText {
            width: parent.width
            visible: text !== ""
            text: root.notification.time
            textStyle: KxTextStyles.itemMeta
            Accessible.ignored: true
        }
    }

    Rectangle {
        id: dot

        anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
        width: root.unread ? 8 : 0
        height: 8
        radius: 4
        visible: root.unread
        color: KxTheme.gold
        Accessible.role: Accessible.StaticText
        Accessible.name: "Chưa đọc"
    }
}
