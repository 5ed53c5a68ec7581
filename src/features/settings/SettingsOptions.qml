pragma Singleton
import QtQml

// The option picker of the settings lists: a bottom sheet on phone, a centred dialog elsewhere.
//
//     SettingsOptions.showSettingsOptions(row, "Âm thanh ưu tiên",
//                                         [{ value: "original", label: "Tiếng gốc" }, ...], current)
//         .then(value => { if (value !== undefined) ... })
//
// Each option is { value, label, hint (optional) }. It completes with the chosen option's value, or
// undefined when the picker is dismissed (the barrier, Escape or Back).
QtObject {
    function showSettingsOptions(context, title, options, current) {
        // Loaded when first asked, so that this singleton does not depend on the views of its own module.
        const component = Qt.createComponent("qrc:/qt/qml/Tavirelo/SettingsOptionRoute.qml")
        if (component.status !== Component.Ready)
            return Promise.reject(new Error(component.errorString()))
        const route = component.createObject(context, { title: title, options: options, current: current })
        return new Promise(resolve => {
            route.answered.connect(resolve)
            route.open()
        })
    }
}
