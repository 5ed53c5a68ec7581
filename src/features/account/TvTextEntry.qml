pragma Singleton
import QtQml

// The TV text entry of the account pages:
//
//     TvTextEntry.show(page, login, 254, "Email hoặc tên đăng nhập",
//                      { confirmLabel: "Xong", inserts: ["@gmail.com", ".com"], secret: false })
//         .then(text => { if (text !== null) ... })
//
// It opens the on-screen keyboard of the remote over the window of `context` and completes with the entered
// text when the user confirms, or null when the user cancels or leaves with Back. Options: confirmLabel
// ("Lưu"), suggestions (chips that replace the text), inserts (keys that add their text) and secret (hides
// the text). Lengths count Unicode code points.
QtObject {
    // The Unicode code points of the text (this engine's Array.from walks UTF-16 units).
    function codePoints(text) {
        return text.match(/[\uD800-\uDBFF][\uDC00-\uDFFF]|[^]/g) || []
    }

    // One "•" per character (Unicode code point) of the text.
    function masked(text) {
        return "•".repeat(codePoints(text).length)
    }

    // How a screen reader names a key.
    function keySemantic(label) {
        const names = { ".": "dấu chấm", ",": "dấu phẩy", "-": "gạch ngang", "_": "gạch dưới", "@": "a còng",
                        "/": "gạch chéo", "\\": "gạch chéo ngược" }
        return names[label] ?? label
    }

    function show(context, text, maximumLength, title, options) {
        const settings = options || {}
        // Loaded when first asked, so that this singleton does not depend on the views of its own module.
        const component = Qt.createComponent("qrc:/qt/qml/Tavirelo/TvTextEntryDialog.qml")
        if (component.status !== Component.Ready)
            return Promise.reject(new Error(component.errorString()))
        const dialog = component.createObject(context, {
            text: text,
            maximumLength: maximumLength,
            title: title,
            confirmLabel: settings.confirmLabel ?? "Lưu",
            suggestions: settings.suggestions || [],
            inserts: settings.inserts || [],
            secret: settings.secret === true
        })
        return new Promise(resolve => {
            dialog.answered.connect(resolve)
            dialog.open()
        })
    }
}
