import QtQuick
import Tavirelo

// Pull-to-refresh for a list: pulled down past 72 at its top and let go, it runs `refresh` (a function that
// may give a Promise) and shows a spinner above the list until that has ended. Give the list
// `flickableDirection: Flickable.VerticalFlick` so that a short or empty list can be pulled too.
Item {
    id: root

    required property Flickable flickable
    property var refresh: null
    property bool refreshing: false
    // The spinner's colour; by default the text colour.
    property var color

    readonly property real pull: Math.max(0, -(flickable.contentY - flickable.originY))

    objectName: "kx-pull-refresh"
    parent: flickable
    anchors.top: parent.top
    anchors.horizontalCenter: parent.horizontalCenter
    width: 32
    height: 32
    visible: refreshing || pull > 8
    opacity: refreshing ? 1 : Math.min(1, pull / 72)

    KxSpinner { anchors.centerIn: parent; color: root.color }

    Connections {
        target: root.flickable
        function onDragEnded() {
            if (root.pull < 72 || root.refreshing || !root.refresh)
                return
            const running = root.refresh()
            if (!running || !running.then)
                return
            root.refreshing = true
            running.then(() => root.refreshing = false)
        }
    }
}
