pragma Singleton
import QtQml

// The rename question of a device:
//
//     DeviceRenameDialog.show(view, device.name, "phone").then(name => { if (name !== undefined) ... })
//
// A bottom sheet on phone, a centred dialog elsewhere. Resolves with the new normalised name, or undefined
// when the dialog was dismissed or the name did not change.
QtObject {
    function show(context, currentName, layout) {
        const component = Qt.createComponent("qrc:/qt/qml/Tavirelo/DeviceRenameRoute.qml")
        if (component.status !== Component.Ready)
            return Promise.reject(new Error(component.errorString()))
        const route = component.createObject(context, { currentName: currentName, layout: layout })
        return new Promise(resolve => {
            route.answered.connect(resolve)
            route.open()
        })
    }
}
