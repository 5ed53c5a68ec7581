import QtQuick
import Tavirelo

// "/thong-bao": the viewer's notifications, newest account notices first, opened, marked read and paged,
// with the choice of which kinds the service sends. Leaving the page drops its list.
Rectangle {
    id: root

    property var routeState: ({})
    property bool shown: true

    readonly property var router: routerWatch.hasValue ? routerWatch.value : null
    readonly property alias notifications: notifications

    function open(row) {
        NotificationActions.open(notifications, router, row)
    }
    function markAll() {
        NotificationActions.markAll(root, notifications)
    }
    function back() {
        NotificationActions.back(router)
    }

    objectName: "notifications-screen"
    color: KxTheme.background
    Component.onDestruction: shown = false

    Watch { id: routerWatch; provider: "routerProvider" }
    Watch { id: listWatch; provider: "notificationsControllerProvider" }
    NotificationListModel { id: notifications; controller: listWatch.notifier }

    LayoutSwitch {
        anchors.fill: parent
        focus: true
        phone: phoneView
        desktop: desktopView
        tv: tvView
    }

    Component {
        id: phoneView

        NotificationsView { page: root }
    }
    Component {
        id: desktopView

        NotificationsView { page: root; desktop: true }
    }
    Component {
        id: tvView

        TvNotificationsView { page: root }
    }
}
