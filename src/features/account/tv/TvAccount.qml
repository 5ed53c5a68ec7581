pragma Singleton
import QtQml

// Pieces of the TV account views that other TV screens use too:
//
//     TvAccount.tvCycle(["a", "b", "c"], "c", 1) === "a"      // wraps both ways; an unknown value counts as the first
//     TvAccount.showTvAccountInfo(page, "Mở app trên điện thoại...", "Đổi mật khẩu").then(() => ...)
//     TvAccount.showDialog(page, title, text, [{ key: "tv-x", label: "Xong", value: "done" }]).then(value => ...)
QtObject {
    // Why and where the account is deleted: the TV security view and the account menu say it.
    readonly property string deleteHint: "Trên TV không xóa được tài khoản. Mở app TAVIRELO trên điện thoại hoặc máy tính, vào Tài khoản › Bảo mật › Xóa tài khoản. Sau khi gửi yêu cầu, có 30 ngày để hủy."

    function tvCycle(values, current, step) {
        const count = values.length
        const at = Math.max(0, values.indexOf(current))
        return values[(((at + step) % count) + count) % count]
    }

    // A TV dialog over the scrim: the heading, the text and a row of buttons, the first one focused. It
    // gives the chosen button's value, or null when it is closed with Back.
    function showDialog(context, title, text, buttons) {
        // Loaded when first asked, so that this singleton does not depend on the views of its own module.
        const component = Qt.createComponent("qrc:/qt/qml/Tavirelo/TvAccountDialog.qml")
        if (component.status !== Component.Ready)
            return Promise.reject(new Error(component.errorString()))
        const dialog = component.createObject(context, { title: title, text: text, buttons: buttons })
        return new Promise(resolve => {
            dialog.answered.connect(resolve)
            dialog.open()
        })
    }

    function showTvAccountInfo(context, message, title) {
        return showDialog(context, title, message, [{ key: "tv-info-close", label: "Đóng", value: null }])
    }
}
