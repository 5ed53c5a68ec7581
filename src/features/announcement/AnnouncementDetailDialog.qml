import QtQuick
import QtQuick.Controls
import Tavirelo

// The whole announcement: its icon and title (a heading), the message without a line limit, the short link
// (not on TV) and the actions. Elsewhere than TV, full-width buttons one under another: "Mở liên kết" (the
// dialog stays), "Ẩn thông báo", "Đóng". On TV, larger, buttons side by side: "Đóng" (focused first), "Mở trên
// điện thoại" (the link's QR code), "Ẩn thông báo". Hiding closes the dialog.
FocusScope {
    id: root

    required property var announcement
    property var closeAction: null
    property real maxHeight: 600
    readonly property bool tv: KxLayout.layout === "tv"
    readonly property real k: tv ? 1.4 : 1.0
    readonly property var colors: AnnouncementViews.colors(announcement.level)
    readonly property bool hasLink: announcement.url !== ""

    function close() {
        if (closeAction)
            closeAction()
    }

    function hide() {
        dismissed.notifier.dismiss(announcement.id)
        close()
    }

    implicitWidth: tv ? 760 : 440
    implicitHeight: Math.min(card.implicitHeight, maxHeight)

    Accessible.role: Accessible.Dialog
    Accessible.name: announcement.title

    Watch { id: dismissed; provider: "dismissedAnnouncementsProvider" }

    Rectangle {
        id: card
        width: root.width
        height: root.height
        implicitHeight: column.implicitHeight + 2 * 24 * root.k
        radius: 18 * root.k
        color: KxTheme.surface
        border.width: 1
        border.color: root.colors.border

        Flickable {
            anchors.fill: parent
            anchors.margins: 24 * root.k
            contentHeight: column.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: column
                width: parent.width
                spacing: 14 * root.k

                Row {
                    width: parent.width
                    spacing: 10 * root.k
                    KxIcon {
                        objectName: "announcement-icon"
                        anchors.verticalCenter: parent.verticalCenter
                        svg: KxIcons[root.colors.iconName]
                        color: root.colors.icon
                        size: 24 * root.k
                    }
                    KxText {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - x
                        text: root.announcement.title
                        wrapMode: Text.Wrap
                        textStyle: KxTextStyle { weight: 800; size: 18 * root.k; lineHeight: 1.3; color: root.colors.title }
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                }
                KxText {
                    objectName: "announcement-message"
                    width: parent.width
                    text: root.announcement.message
                    wrapMode: Text.Wrap
                    textStyle: KxTextStyle { size: 14 * root.k; lineHeight: 1.5 }
                }
                KxText {
                    objectName: "announcement-short-link"
                    visible: !root.tv && root.hasLink
                    width: parent.width
                    text: ExternalLink.shortLink(root.announcement.url)
                    wrapMode: Text.WrapAnywhere
                    textStyle: KxTextStyle { size: 12; color: KxTheme.textMuted }
                }

                Loader {
                    width: parent.width
                    sourceComponent: root.tv ? tvActions : actions
                }
            }
        }
    }

    Component {
        id: actions
        Column {
            spacing: 10
            KxPrimaryButton {
                objectName: "announcement-open-link"
                visible: root.hasLink
                fullWidth: true
                width: parent.width
                label: "Mở liên kết"
                action: () => ExternalLink.open(root, root.announcement.url)
            }
            KxSecondaryButton {
                objectName: "announcement-dismiss-detail"
                visible: root.announcement.dismissible
                fullWidth: true
                width: parent.width
                label: "Ẩn thông báo"
                action: () => root.hide()
            }
            KxSecondaryButton {
                objectName: "announcement-close"
                fullWidth: true
                width: parent.width
                label: "Đóng"
                action: () => root.close()
            }
        }
    }

    Component {
        id: tvActions
        Flow {
            spacing: 20
            KxTvButton {
                objectName: "announcement-close"
                label: "Đóng"
                autofocus: true
                action: () => root.close()
            }
            KxTvButton {
                objectName: "announcement-open-link"
                visible: root.hasLink
                label: "Mở trên điện thoại"
                action: () => ExternalLink.showTvLinkQr(root, root.announcement.title, root.announcement.url)
            }
            KxTvButton {
                objectName: "announcement-dismiss-detail"
                visible: root.announcement.dismissible
                label: "Ẩn thông báo"
                action: () => root.hide()
            }
        }
    }
}
