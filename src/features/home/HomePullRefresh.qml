import QtQuick
import Tavirelo

// Pull-to-refresh for a list: pulled down past 72 at its top and let go, it runs the refresh (refreshHome
// unless another is given; it returns a task or promise) and shows a spinner above the list until the
// refresh has ended.
Item {
    id: root

    required property Flickable flickable
    property bool refreshing: false
    property var refreshAction: () => HomeActions.refresh(root)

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
            root.refreshAction().then(() => root.refreshing = false)
        }
    }
}
