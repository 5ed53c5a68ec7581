import QtQuick
import Tavirelo

// The announcement on TV: one focusable line in its level's colours (title, two spaces, the message) with
// the hint "OK để xem"; OK opens the detail dialog, where the link and the hide control are.
KxTvFocusable {
    id: root

    required property var announcement
    readonly property var colors: AnnouncementViews.colors(announcement.level)

    objectName: "tv-announcement-" + announcement.id
    focusScale: 1.0
    radius: 16
    semanticLabel: "Thông báo: " + announcement.title + ". Nhấn OK để xem."
    action: () => AnnouncementViews.showDetail(root, root.announcement)

    background: Rectangle {
        radius: 16
        color: root.colors.background
        border.width: 1
        border.color: root.colors.border
    }

    contentItem: Item {
        implicitHeight: 56
        Row {
            x: 20
            width: parent.width - 40
            height: parent.height
            spacing: 14

            KxIcon {
                objectName: "announcement-icon"
                anchors.verticalCenter: parent.verticalCenter
                svg: KxIcons[root.colors.iconName]
                color: root.colors.icon
                size: 26
            }
            Row {
                id: line
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - x - hint.width - parent.spacing

                KxText {
                    id: title
                    width: Math.min(implicitWidth, line.width)
                    text: root.announcement.title + "  "
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    textStyle: KxTextStyle { size: 20; weight: 700; color: root.colors.title }
                }
                KxText {
                    width: line.width - title.width
                    visible: width > 0
                    text: root.announcement.message
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    textStyle: KxTextStyle { size: 20; color: KxTheme.textMuted }
                }
            }
            KxText {
                id: hint
                anchors.verticalCenter: parent.verticalCenter
                text: "OK để xem"
                textStyle: KxTextStyle { size: 16; weight: 600; color: KxTheme.gold }
            }
        }
    }
}
