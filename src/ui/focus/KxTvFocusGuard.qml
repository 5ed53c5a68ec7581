import QtQuick
import Tavirelo

// On the TV device kind, focus lost for two consecutive ticks (no item, or only a scope, holding it)
// goes back to the first focusable item of the innermost focused scope. Shows its children unchanged;
// holds no timer while inactive. (Named `active` rather than `enabled`, which would disable the page.)
Item {
    id: root

    property bool active: false
    property int interval: 700
    property int misses: 0

    function tick() {
        if (!active)
            return
        if (KxFocus.holdsRealFocus(Window.window)) {
            misses = 0
            return
        }
        misses += 1
        if (misses < 2)
            return
        misses = 0
        KxFocus.refocusInnermostScope(Window.window)
    }

    onActiveChanged: misses = 0

    Timer {
        objectName: "kx-focus-guard-timer"
        interval: root.interval
        running: root.active
        repeat: true
        onTriggered: root.tick()
    }
}
