pragma Singleton
import QtQml

// The metered warning before playback:
//
//     MeteredWarning.showMeteredWarning(view, { sizeBytes: null, durationSec: 1440, bitrateAvgKbps: 8000,
//                                               episodeLabel: "Tập 5", resumeSec: 600, lighterBytes: 0 })
//         .then(decision => { if (!decision) leave(); else if (decision.choice === "watch") play(decision.restart) })
//
// resolves with { choice: "watch", restart: false } at once when no warning is due, with the viewer's decision
// ({ choice: "watch" | "lighter" | "later", restart }), or with null when the warning was closed otherwise or
// the view went away. The phone and desktop warning records the decision itself. On TV,
// showTvMeteredWarning(view, { ..., allowDownload, heaviestLabel }) shows the TV form, whose decision the
// caller passes to MeteredWarningRules.record.
QtObject {
    function showMeteredWarning(context, params) {
        return open(context, params, false)
    }

    function showTvMeteredWarning(context, params) {
        return open(context, params, true)
    }

    function open(context, params, tv) {
        // Loaded when first asked, so that this singleton does not depend on the views of its own module.
        const component = Qt.createComponent("qrc:/qt/qml/Tavirelo/MeteredWarningRoute.qml")
        if (component.status !== Component.Ready)
            return Promise.reject(new Error(component.errorString()))
        const route = component.createObject(context, { params: params || {}, tv: tv })
        return new Promise(resolve => {
            route.answered.connect(resolve)
            route.start()
        })
    }
}
