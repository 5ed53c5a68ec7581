import QtQuick
import Tavirelo

// What the notification views share, held by the page: the path a row opens, opening a row, mark-all with
// its failure notice, leaving the page and opening the preferences dialog.
QtObject {
    readonly property string markAllFailedNotice: "Không đánh dấu được. Thử lại sau."

    // The in-app path of a row (the list model's roles), or "" when it opens nothing.
    function route(row) {
        switch (row.typeCode) {
        case "comment_reply":
            return row.alias === "" ? "" : Routes.movieComments(row.alias, row.threadId, row.commentId)
        case "schedule_reminder":
            return row.alias === "" ? "/lich-chieu" : Routes.movie(row.alias)
        case "password_changed":
            return "/bao-mat"
        case "vip_expiring_7":
        case "vip_expiring_3":
        case "vip_expiring_1":
        case "vip_expired":
        case "vip_adjusted":
            return "/mua-vip"
        case "order_approved":
            return "/tu-bao-cac"
        default:
            return row.alias === "" ? "" : Routes.movie(row.alias)
        }
    }

    // The row turns read at once; its page opens above the list, so that back returns to it.
    function open(list, router, row) {
        list.markRead(row.notificationId)
        const path = route(row)
        if (path !== "" && router)
            router.push(path, null)
    }

    // `view.shown` says whether the page is still there when the answer comes.
    function markAll(view, list) {
        list.markAllRead().then(done => {
            if (!done && view.shown)
                KxDialogs.showSnackBar(view, markAllFailedNotice)
        })
    }

    function back(router) {
        if (!router)
            return
        if (router.canPop)
            router.pop()
        else
            router.go("/")
    }

    function showPrefs(context, tv) {
        const component = Qt.createComponent(tv ? "qrc:/qt/qml/Tavirelo/TvNotificationPrefsDialog.qml"
                                                : "qrc:/qt/qml/Tavirelo/NotificationPrefsDialog.qml")
        if (component.status !== Component.Ready) {
            console.warn(component.errorString())
            return null
        }
        const dialog = component.createObject(context)
        dialog.open()
        return dialog
    }
}
