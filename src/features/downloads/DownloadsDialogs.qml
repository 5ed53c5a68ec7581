import QtQuick
import Tavirelo

// The downloads flows' questions, notices, pickers, sheets and messages, asked by QmlDownloadsView. Each
// function takes one list: the view it is shown over first, then its arguments, then a receiver whose
// answer(value) is called exactly once.
QtObject {
    function confirm(args) {
        const [view, title, message, confirmLabel, cancelLabel, destructive, layout, receiver] = args
        KxDialogs.showKxConfirmDialog(view, title, message, confirmLabel,
                                      { cancelLabel: cancelLabel, destructive: destructive, layout: layout })
            .then(confirmed => receiver.answer(confirmed === true), () => receiver.answer(false))
    }

    function notice(args) {
        const [view, title, message, receiver] = args
        open("WinNotice.qml", view, { title: title, message: message }, receiver)
    }

    function pickStorage(args) {
        const [view, options, initialId, confirmLabel, receiver] = args
        open("StoragePickerSheet.qml", view, { options: options, initialId: initialId, confirmLabel: confirmLabel },
             receiver)
    }

    function showConfirmSheet(args) {
        const [view, sheet, receiver] = args
        open("ConfirmDownloadSheet.qml", view, { sheet: sheet }, receiver)
    }

    function snackBar(args) {
        const [view, message, actionLabel, location, router] = args
        KxDialogs.showSnackBar(view, message, 0,
                               { persistent: true, actionLabel: actionLabel, action: () => router.go(location) })
    }

    function toast(args) {
        const [view, message] = args
        KxDialogs.showSnackBar(view, message)
    }

    // A sheet that answers with its `result` when it closes (null when dismissed).
    function open(file, view, properties, receiver) {
        const component = Qt.createComponent("qrc:/qt/qml/Tavirelo/" + file)
        const overlay = view.Window.window ? view.Window.window.contentItem : view
        const shown = component.status === Component.Ready ? component.createObject(overlay, properties) : null
        if (!shown) {
            console.warn("downloads: " + file + ": " + component.errorString())
            receiver.answer(null)
            return
        }
        shown.closed.connect(() => {
            receiver.answer(shown.result)
            shown.destroy()
        })
        shown.open()
    }
}
