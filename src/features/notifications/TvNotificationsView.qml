import QtQuick
import Tavirelo

// The notifications page on the TV layout, driven by focus: back, the title, mark-all and the choice of
// kinds in the header; below it the list of tiles by state. Each change of state or of emptiness focuses
// the body's first element; an empty list focuses the choice of kinds instead. The arrows walk the focus
// chain; the list asks for the next page within 400 of its end.
FocusScope {
    id: root

    required property Item page

    readonly property NotificationListModel notifications: page.notifications
    readonly property bool empty: notifications.count === 0
    readonly property bool emptyReady: notifications.status === "ready" && empty
    property bool emptyFocused: false
    readonly property alias prefsButton: prefsButton

    function followEmptiness() {
        if (!emptyReady) {
            emptyFocused = false
            return
        }
        if (emptyFocused)
            return
        emptyFocused = true
        Qt.callLater(() => {
            if (root.page.shown && root.emptyReady)
                prefsButton.forceActiveFocus()
        })
    }

    objectName: "tv-notifications"
    focus: true
    onEmptyReadyChanged: followEmptiness()
    Component.onCompleted: followEmptiness()

    Keys.onUpPressed: event => { KxFocus.stepFocusWithin(root, false); event.accepted = true }
    Keys.onLeftPressed: event => { KxFocus.stepFocusWithin(root, false); event.accepted = true }
    Keys.onDownPressed: event => { KxFocus.stepFocusWithin(root, true); event.accepted = true }
    Keys.onRightPressed: event => { KxFocus.stepFocusWithin(root, true); event.accepted = true }

    Row {
        id: header

        anchors { top: parent.top; left: parent.left; right: parent.right; margins: 32 }
        height: 56
        spacing: 16

        KxTvButton {
            id: back

            objectName: "tv-noti-back"
            icon: KxIcons.back
            semanticLabel: "Quay lại"
            action: () => root.page.back()
        }
        KxText {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - back.width - markAll.width - prefsButton.width - 3 * parent.spacing
            text: "Thông báo"
            textStyle: KxTextStyles.heroTitleDesktop
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
        }
        KxTvButton {
            id: markAll

            objectName: "tv-noti-markall"
            label: "Đánh dấu đã đọc tất cả"
            icon: KxIcons.check
            action: root.notifications.canMarkAll ? () => root.page.markAll() : null
        }
        KxTvButton {
            id: prefsButton

            objectName: "tv-noti-prefs"
            label: "Chọn loại thông báo"
            icon: KxIcons.bell
            action: () => root.page.showPrefs(root, true)
        }
    }

    TvInitialFocus {
        id: body

        objectName: "tv-noti-body"
        anchors { top: header.bottom; topMargin: 24; left: parent.left; right: parent.right; bottom: parent.bottom }
        key: root.notifications.status + "-" + root.empty

        KxLoadingState {
            anchors { fill: parent; leftMargin: 32; rightMargin: 32 }
            visible: root.notifications.status === "loading"
            variant: KxLoadingVariant.list
            count: 5
            layout: "tv"
            label: "Đang tải thông báo"
        }

        Loader {
            anchors.fill: parent
            active: root.notifications.status === "error"
            sourceComponent: TvInitialFocus {
                key: "tv-noti-error"

                KxErrorState {
                    anchors.centerIn: parent
                    width: parent.width
                    layout: "tv"
                    title: root.notifications.networkError ? "Không có kết nối mạng" : "Không tải được thông báo"
                    icon: root.notifications.networkError ? KxIcons.wifiOff : KxIcons.alert
                    detail: root.notifications.errorMessage
                    retryAction: () => root.notifications.refresh()
                }
            }
        }

        KxEmptyState {
            anchors.centerIn: parent
            width: parent.width
            visible: root.emptyReady
            layout: "tv"
            title: "Chưa có thông báo"
            detail: "Tin mới về phim và tài khoản sẽ hiện ở đây."
        }

        ListView {
            id: list

            objectName: "tv-noti-list"
            anchors { fill: parent; leftMargin: 32; rightMargin: 32 }
            visible: root.notifications.status === "ready" && !root.empty
            model: visible ? root.notifications : null
            clip: false
            spacing: 12
            keyNavigationEnabled: false
            onContentYChanged: if (Math.max(0, contentHeight - height - (contentY - originY)) < 400) root.notifications.loadMore()

            delegate: TvNotificationTile {
                required property var model
                required property int index

                width: ListView.view.width
                notification: model
                autofocus: index === 0
                action: () => root.page.open(model)
                onActiveFocusChanged: if (activeFocus) ListView.view.positionViewAtIndex(index, ListView.Contain)
            }

            footer: Item {
                width: list.width
                height: root.notifications.loadingMore ? 56 : 0

                KxSpinner {
                    anchors.centerIn: parent
                    visible: root.notifications.loadingMore
                    size: 24
                    semanticLabel: "Đang tải"
                }
            }
        }
    }
}
