import QtQuick
import Tavirelo

// The routed page with the VIP expiry reminder over it, inside the update gate; on the TV layout the listener
// for downloads paused by a full location stands around it. A file of its own so that the root view, which
// the first frame waits for, does not load the reminder's types and the controls' plugins.
Loader {
    id: root

    property Component page: null

    focus: true
    sourceComponent: KxLayout.isTv ? listenedPage : reminderHost

    Component {
        id: listenedPage

        TvNoSpaceListener { child: reminderHost }
    }
    Component {
        id: reminderHost

        VipReminderHost { page: root.page }
    }
}
