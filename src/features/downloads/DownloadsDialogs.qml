import QtQuick
import Tavirelo

// The downloads flows' questions, notices, pickers, sheets, TV dialogs and messages, asked by QmlDownloadsView,
// QmlTvDownloadsDialogs and the title's download handler (the external-player sheet, the panel of a run of
// plain downloads). Each function takes one list: the view it is shown over first, then its
// arguments, then a receiver whose answer(value) is called exactly once.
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

    function showExternalPlayerSheet(args) {
        const [view, episodeId, headingText, fileTitle, receiver] = args
        open("ExternalPlayerSheet.qml", view, { episodeId: episodeId, headingText: headingText, fileTitle: fileTitle },
             receiver)
    }

    function showPlainBatch(args) {
        const [view, batch, receiver] = args
        open("PlainBatchPanel.qml", view, { batch: batch }, receiver)
    }

    function pickTvLocation(args) {
        const [view, model, receiver] = args
        open("TvConfirmDownloadDialog.qml", view, { model: model }, receiver)
    }

    function showTvNoSpace(args) {
        const [view, model, receiver] = args
        open("TvNoSpaceDialog.qml", view, { model: model }, receiver)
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
        // The answer may resume a flow that removes the view and the sheet with it: the sheet is let go first.
        shown.closed.connect(() => {
            // Closed because its window is going: it is being destroyed already, and the view's end answered.
            if (typeof shown.destroy !== "function")
                return
            const result = shown.result
            shown.destroy()
            receiver.answer(result)
        })
        shown.open()
    }
}
