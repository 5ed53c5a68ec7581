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
    readonly property alias actions: actions

    function open(row) {
        actions.open(notifications, router, row)
    }
    function markAll() {
        actions.markAll(root, notifications)
    }
    function back() {
        actions.back(router)
    }
    function showPrefs(context, tv) {
        actions.showPrefs(context, tv)
    }

    objectName: "notifications-screen"
    color: KxTheme.background
    Component.onDestruction: shown = false

    Watch { id: routerWatch; provider: "routerProvider" }
    Watch { id: listWatch; provider: "notificationsControllerProvider" }
    NotificationListModel { id: notifications; controller: listWatch.notifier }
    NotificationActions { id: actions }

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
