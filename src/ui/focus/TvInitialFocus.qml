import QtQuick
import QtQuick.Templates as T
import Tavirelo

// Wraps a TV view's body: after the next frame, and again after each new `key`, it gives focus to the
// first focusable item inside (or to `preferred` while that can take it) unless one of them already has it
// (also one focused before the wrapper was shown) or a dialog opened over the page holds it.
FocusScope {
    id: root

    property string key
    property bool pending: true
    property Item preferred: null

    function placeSoon() {
        pending = true
        if (!Window.window)
            Qt.callLater(place)
    }
    function place() {
        if (!pending)
            return
        pending = false
        if (T.Overlay.overlay && KxFocus.focusIsWithin(T.Overlay.overlay))
            return
        const holds = root.activeFocus && KxFocus.holdsRealFocus(Window.window)
        if (!holds && preferred && preferred.visible && preferred.enabled)
            preferred.forceActiveFocus()
        else
            KxFocus.placeInitialFocus(root)
    }

    objectName: "tv-initial-focus"
    focus: true
    onKeyChanged: placeSoon()
    Component.onCompleted: placeSoon()

    Connections {
        target: root.Window.window
        enabled: root.pending
        function onFrameSwapped() { root.place() }
    }
}
