pragma Singleton
import QtQml

// The one way the application asks a yes-or-no question:
//
//     KxDialogs.showKxConfirmDialog(page, "Đăng xuất?", "Bạn sẽ cần đăng nhập lại.", "Đăng xuất",
//                                   { destructive: true }).then(confirmed => { if (confirmed) ... })
//
// It shows a KxConfirmDialog over the window of `context` (a bottom sheet on phone, a modal dialog on desktop
// and TV) and completes with true when the user confirms, false when the user cancels or dismisses it (a tap
// on the barrier, Escape or Back, dragging the sheet down). Options: cancelLabel ("Hủy"), destructive (false)
// and layout ("phone", "desktop", "tv"; the layout of `context` when absent).
//
//     KxDialogs.showSnackBar(page, "Đã lưu")
//
// shows a message at the bottom of the window of `context` for 4 s (or the milliseconds given as a third
// argument), in place of the one shown before. Options: actionLabel and action (a function run when the
// action closes it), persistent (true: stays until closed), onClosed (called with whether the action
// closed it, however it closed). hideSnackBar() closes the one shown.
QtObject {
    property var shownSnackBar: null

    function hideSnackBar() {
        if (shownSnackBar)
            shownSnackBar.close()
    }

    function showSnackBar(context, message, durationMs, options) {
        hideSnackBar()
        const component = Qt.createComponent("qrc:/qt/qml/Tavirelo/KxSnackBar.qml")
        if (component.status !== Component.Ready)
            return
        const settings = options || {}
        const properties = { message: message }
        if (durationMs > 0)
            properties.duration = durationMs
        if (settings.persistent === true)
            properties.duration = 0
        if (settings.actionLabel && settings.action) {
            properties.actionLabel = settings.actionLabel
            properties.action = settings.action
        }
        const bar = component.createObject(context, properties)
        bar.closed.connect(() => {
            if (shownSnackBar === bar)
                shownSnackBar = null
            if (settings.onClosed)
                settings.onClosed(bar.acted)
        })
        shownSnackBar = bar
        bar.open()
    }

    function showKxConfirmDialog(context, title, message, confirmLabel, options) {
        const settings = options || {}
        const question = {
            title: title,
            message: message,
            confirmLabel: confirmLabel,
            cancelLabel: settings.cancelLabel ?? "Hủy",
            destructive: settings.destructive === true,
            layout: settings.layout || ""
        }
        // Loaded when first asked, so that this singleton does not depend on the views of its own module.
        const component = Qt.createComponent("qrc:/qt/qml/Tavirelo/KxConfirmRoute.qml")
        if (component.status !== Component.Ready)
            return Promise.reject(new Error(component.errorString()))
        const route = component.createObject(context, { question: question })
        return new Promise(resolve => {
            route.answered.connect(resolve)
            route.open()
        })
    }
}
