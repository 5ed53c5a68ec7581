pragma Singleton
import QtQml

// The shop's dialogs that other pages open too:
//
//     ShopDialogs.showShopItemZoom(page, imageUrl, title).then(() => ...)
//
// shows the item enlarged over the window of `page` (imageUrl may be null) and completes when it closes.
QtObject {
    function showShopItemZoom(context, imageUrl, title) {
        const component = Qt.createComponent("qrc:/qt/qml/Tavirelo/ShopItemZoom.qml")
        if (component.status !== Component.Ready)
            return Promise.reject(new Error(component.errorString()))
        const zoom = component.createObject(context, { imageUrl: imageUrl ?? null, title: title })
        return new Promise(resolve => {
            zoom.closed.connect(() => {
                resolve()
                zoom.destroy()
            })
            zoom.open()
        })
    }
}
