import QtQuick
import Tavirelo

// The notifications page on the phone and desktop layouts: the top bar (a header row at most 760 wide on
// desktop) with mark-all, and the list by state. The list asks for the next page within 300 of its end
// and is refreshed by pulling it down, also when empty.
Item {
    id: root

    required property Item page
    property bool desktop: false

    readonly property NotificationListModel notifications: page.notifications
    readonly property string layout: desktop ? "desktop" : "phone"
    readonly property alias list: list

    objectName: "notifications-view"
    Component.onCompleted: Qt.callLater(() => {
        if (root.page.shown)
            root.notifications.requestSystemPermissionOnce()
    })

    Component {
        id: markAllButton

        KxTextButton {
            objectName: "notifications-mark-all"
            label: "Đánh dấu đã đọc"
            colors: ({ bg: KxTheme.transparent, fg: KxTheme.gold, hoverBg: KxTheme.surfaceHigh, hoverFg: KxTheme.gold,
                       disabledBg: KxTheme.transparent, disabledFg: KxTheme.textFaint })
            action: root.notifications.canMarkAll ? () => root.page.markAll() : null
        }
    }

    KxTopBar {
        id: phoneBar

        visible: !root.desktop
        width: parent.width
        height: visible ? implicitHeight : 0
        title: "Thông báo"
        backAction: () => root.page.back()

        Loader {
            active: !root.desktop
            sourceComponent: markAllButton
        }
    }

    Item {
        id: frame

        anchors { top: phoneBar.bottom; bottom: parent.bottom; horizontalCenter: parent.horizontalCenter }
        width: root.desktop ? Math.min(760, root.width - 48) : root.width

        Row {
            id: desktopBar

            visible: root.desktop
            width: parent.width
            height: visible ? 72 : 0
            spacing: 12

            KxIconButton {
                id: back

                objectName: "notifications-back"
                anchors.verticalCenter: parent.verticalCenter
                icon: KxIcons.back
                label: "Về trang chủ"
                action: () => root.page.back()
            }
            KxText {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - back.width - markAllSlot.width - 2 * parent.spacing
                textStyle: KxTextStyles.pageHeading
                text: "Thông báo"
                elide: Text.ElideRight
                Accessible.role: Accessible.Heading
            }
            Loader {
                id: markAllSlot

                anchors.verticalCenter: parent.verticalCenter
                active: root.desktop
                sourceComponent: markAllButton
            }
        }

        Loader {
            objectName: "notifications-loading"
            anchors { top: desktopBar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
            active: root.notifications.status === "loading"
            sourceComponent: KxLoadingState {
                variant: KxLoadingVariant.list
                count: 6
                layout: root.layout
                label: "Đang tải thông báo"
            }
        }

        Loader {
            objectName: "notifications-error"
            anchors { top: desktopBar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
            active: root.notifications.status === "error"
            sourceComponent: Item {
                KxErrorState {
                    anchors.centerIn: parent
                    width: parent.width
                    layout: root.layout
                    title: root.notifications.networkError ? "Không có kết nối mạng" : "Không tải được thông báo"
                    icon: root.notifications.networkError ? KxIcons.wifiOff : KxIcons.alert
                    detail: root.notifications.errorMessage
                    retryAction: () => root.notifications.refresh()
                }
            }
        }

        ListView {
            id: list

            function nearEnd() {
                if (Math.max(0, contentHeight - height - (contentY - originY)) < 300)
                    root.notifications.loadMore()
            }

            objectName: "notifications-list"
            anchors { top: desktopBar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
            visible: root.notifications.status === "ready"
            model: visible ? root.notifications : null
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.DragAndOvershootBounds
            clip: true
            spacing: root.desktop ? 6 : 0
            onContentYChanged: nearEnd()
            onContentHeightChanged: if (visible) nearEnd()

            delegate: NotificationTile {
                required property var model

                width: ListView.view.width
                notification: model
                desktop: root.desktop
                action: () => root.page.open(model)
            }

            footer: Column {
                width: list.width
                topPadding: list.count > 0 ? (root.desktop ? 6 : 0) : 0
                spacing: 12

                Item {
                    width: parent.width
                    height: 40
                    visible: root.notifications.loadingMore

                    KxSpinner {
                        anchors.centerIn: parent
                        size: 20
                        color: KxTheme.gold
                        semanticLabel: "Đang tải"
                    }
                }
                KxEmptyState {
                    visible: list.count === 0
                    width: parent.width
                    height: visible ? implicitHeight : 0
                    layout: root.layout
                    title: "Chưa có thông báo"
                    detail: "Tin mới về phim và tài khoản sẽ hiện ở đây."
                }
                NotificationPrefsLink {
                    page: root.page
                    x: root.desktop ? 0 : 16
                    width: parent.width - 2 * x
                }
                Item { width: 1; height: 16 }
            }

            KxPullRefresh {
                flickable: list
                refresh: () => root.notifications.refresh()
            }
        }
    }
}
