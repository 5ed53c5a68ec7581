import QtQuick
import Tavirelo

// One notification on the TV layout: the kind's icon (gold for VIP notices), the title (two lines at
// most) above the relative time, and a gold dot while unread; filled while unread. Select opens it.
KxTvFocusable {
    id: root

    required property var notification

    readonly property bool unread: notification.unread
    readonly property bool vip: notification.kind === "vip"

    objectName: "tv-noti-" + notification.notificationId
    focusScale: 1.02
    radius: 16
    padding: 0
    semanticLabel: (unread ? "Chưa đọc. " : "") + notification.title + ". " + notification.time

    background: Rectangle {
        radius: 16
        color: root.unread ? KxTheme.surface : KxTheme.background
    }

    contentItem: Item {
        implicitHeight: Math.max(88, texts.implicitHeight + 28)

        Rectangle {
            id: iconTile

            anchors { left: parent.left; leftMargin: 20; verticalCenter: parent.verticalCenter }
            width: 52
            height: 52
            radius: 14
            color: root.vip ? KxTheme.goldFill : KxTheme.surfaceHigh

            KxIcon {
                anchors.centerIn: parent
                svg: root.notification.iconSvg
                size: 26
                color: root.vip ? KxTheme.gold : KxTheme.textMuted
            }
        }

        Column {
            id: texts

            anchors { left: iconTile.right; leftMargin: 18; right: dot.left; rightMargin: 18; verticalCenter: parent.verticalCenter }
            spacing: 6

            KxText {
                width: parent.width
                text: root.notification.title
                textFormat: Text.PlainText
                textStyle: KxTextStyle { size: 20; weight: root.unread ? 700 : 500; color: KxTheme.textPrimary; lineHeight: 1.3 }
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                Accessible.ignored: true
            }
            KxText {
                width: parent.width
                visible: text !== ""
                text: root.notification.time
                textStyle: KxTextStyle { size: 15; weight: 400; color: KxTheme.textMuted }
                Accessible.ignored: true
            }
        }

        Rectangle {
            id: dot

            anchors { right: parent.right; rightMargin: 22; verticalCenter: parent.verticalCenter }
            width: root.unread ? 12 : 0
            height: 12
            radius: 6
            visible: root.unread
            color: KxTheme.gold
        }
    }
}
