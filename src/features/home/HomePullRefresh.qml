import QtQuick
import Tavirelo

// Pull-to-refresh for a home list: pulled down past 72 at its top and let go, it runs refreshHome and
// shows a spinner above the list until the refresh has ended.
Item {
    id: root

    required property Flickable flickable
    property bool refreshing: false

    readonly property real pull: Math.max(0, -(flickable.contentY - flickable.originY))

    parent: flickable
    anchors.top: parent.top
    anchors.horizontalCenter: parent.horizontalCenter
    width: 32
    height: 32
    visible: refreshing || pull > 8
    opacity: refreshing ? 1 : Math.min(1, pull / 72)

    KxSpinner { anchors.centerIn: parent }

    Connections {
        target: root.flickable
        function onDragEnded() {
            if (root.pull < 72 || root.refreshing)
                return
            root.refreshing = true
            HomeActions.refresh(root).then(() => root.refreshing = false)
        }
    }
}
