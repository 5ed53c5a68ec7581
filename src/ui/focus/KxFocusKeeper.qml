import QtQuick
import Tavirelo

// A focus scope that puts focus back on its first focusable item (in reading order) whenever focus is
// lost inside it: after every focus change, and every `interval` ms of the scope's clock. TV dialogs and the
// blocking update card wrap their content in it.
FocusScope {
    id: root

    property int interval: 400

    function check() {
        KxFocus.keepFocusIn(root)
    }

    objectName: "kx-focus-keeper"
    focus: true

    Component.onCompleted: {
        forceActiveFocus()
        Qt.callLater(check)
    }
    onActiveFocusChanged: Qt.callLater(check)

    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() { if (root) Qt.callLater(root.check) }
    }

    // On the scope's timers: a test's virtual clock drives it.
    FocusTicker {
        interval: root.interval
        running: true
        onTick: root.check()
    }
}
