pragma Singleton
import QtQuick

// The traffic light's colours by level name ("green", "orange", "red"; anything else reads as green):
// accent, background, border and text, and the dark fill of the speed test's verdict.
QtObject {
    readonly property var green: ({ accent: "#ff6bd34e", background: "#eb11261a", border: "#ff2e6b35",
                                    text: "#ffa9e59a", fill: "#ff11261a" })
    readonly property var orange: ({ accent: "#ffffa53a", background: "#eb2a1a08", border: "#ff8a5a1c",
                                     text: "#ffffc27a", fill: "#ff2a1a08" })
    readonly property var red: ({ accent: "#ffff5a4e", background: "#eb300e0c", border: "#ff9a2e26",
                                  text: "#ffffb0a8", fill: "#ff300e0c" })

    function of(level) {
        return level === "red" ? red : level === "orange" ? orange : green
    }
}
