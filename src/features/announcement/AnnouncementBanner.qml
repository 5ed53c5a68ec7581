import QtQuick
import Tavirelo

// The announcement as a card in its level's colours; a tap anywhere opens the detail dialog. Wide (desktop):
// up to 4 lines of the message and "Mở liên kết" when it has a link. Narrow (phone): 2 lines and a chevron.
// A dismissible one has its hide button.
Rectangle {
    id: root

    required property var announcement
    property bool wide: false
    readonly property var colors: AnnouncementViews.colors(announcement.level)

    objectName: "announcement-banner-" + announcement.id
    implicitHeight: row.implicitHeight + 2 * 12
    radius: 14
    color: colors.background
    border.width: 1
    border.color: colors.border

    Accessible.role: Accessible.Grouping
    Accessible.name: "Thông báo: " + announcement.title

    Watch { id: dismissed; provider: "dismissedAnnouncementsProvider" }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: AnnouncementViews.showDetail(root, root.announcement)
    }

    Row {
        id: row
        x: 14
        y: 12
        width: root.width - 2 * 14
        spacing: 12

        KxIcon {
            objectName: "announcement-icon"
            anchors.verticalCenter: parent.verticalCenter
            svg: KxIcons[root.colors.iconName]
            color: root.colors.icon
            size: 22
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - x - (trailing.width > 0 ? trailing.width + row.spacing : 0)
            spacing: 2

            KxText {
                width: parent.width
                text: root.announcement.title
                elide: Text.ElideRight
                maximumLineCount: 1
                textStyle: KxTextStyle { weight: 700; size: 15; color: root.colors.title }
            }
            KxText {
                width: parent.width
                text: root.announcement.message
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: root.wide ? 4 : 2
                textStyle: KxTextStyle { size: 13; lineHeight: 1.4; color: KxTheme.textMuted }
            }
        }

        Row {
            id: trailing
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            KxSecondaryButton {
                objectName: "announcement-open-link"
                visible: root.wide && root.announcement.url !== ""
                anchors.verticalCenter: parent.verticalCenter
                size: KxButtonSize.small
                label: "Mở liên kết"
                action: () => ExternalLink.open(root, root.announcement.url)
            }
            KxIcon {
                objectName: "announcement-chevron"
                visible: !root.wide
                anchors.verticalCenter: parent.verticalCenter
                svg: KxIcons.chevronRight
                color: KxTheme.textMuted
                size: 20
            }
            KxIconButton {
                objectName: "announcement-dismiss"
                visible: root.announcement.dismissible
                anchors.verticalCenter: parent.verticalCenter
                icon: KxIcons.close
                label: "Ẩn thông báo"
                size: 32
                iconSize: 18
                action: () => dismissed.notifier.dismiss(root.announcement.id)
            }
        }
    }
}
