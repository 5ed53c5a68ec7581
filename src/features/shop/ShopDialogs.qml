pragma Singleton
import QtQml

// The shop's dialogs, which other pages open too:
//
//     ShopDialogs.showShopItemZoom(page, imageUrl, title, { description, details: [{label, value}], subtitle })
//
// shows the item enlarged over the window of `page` (imageUrl may be null) and completes when it closes.
//
//     ShopDialogs.showTvShopConfirm(page, title, message, confirmLabel).then(confirmed => ...)
//     ShopDialogs.showTvShopItemDialog(page, imageUrl, title, { description, details, note, primaryLabel,
//                                      subtitle }).then(chosen => ...)   // true for the primary button only
//     ShopDialogs.showTvGearDialog(page, apiBase, gear, ownerName)
//
// the TV dialogs: focus stays inside them, Back closes them as their close button does.
QtObject {
    function open(context, file, properties) {
        const component = Qt.createComponent("qrc:/qt/qml/Tavirelo/" + file)
        if (component.status !== Component.Ready)
            return Promise.reject(new Error(component.errorString()))
        const dialog = component.createObject(context, properties)
        return new Promise(resolve => {
            // The dialog removes itself once closed.
            dialog.closed.connect(() => resolve(dialog.result === true))
            dialog.open()
        })
    }

    function showShopItemZoom(context, imageUrl, title, options) {
        const settings = options || {}
        return open(context, "ShopItemZoom.qml", {
            imageUrl: imageUrl ?? null,
            title: title,
            description: settings.description ?? "",
            subtitle: settings.subtitle ?? "",
            details: settings.details ?? []
        }).then(() => undefined)
    }

    function showTvShopConfirm(context, title, message, confirmLabel) {
        return KxDialogs.showKxConfirmDialog(context, title, message, confirmLabel,
                                             { cancelLabel: "Hủy", layout: "tv" })
    }

    function showTvShopItemDialog(context, imageUrl, title, options) {
        const settings = options || {}
        return open(context, "TvShopItemDialog.qml", {
            imageUrl: imageUrl ?? null,
            title: title,
            description: settings.description ?? "",
            subtitle: settings.subtitle ?? "",
            details: settings.details ?? [],
            note: settings.note ?? "",
            primaryLabel: settings.primaryLabel ?? ""
        })
    }

    function showTvGearDialog(context, apiBase, gear, ownerName) {
        return open(context, "TvGearDialog.qml", { apiBase: apiBase, gear: gear, ownerName: ownerName })
            .then(() => undefined)
    }
}
