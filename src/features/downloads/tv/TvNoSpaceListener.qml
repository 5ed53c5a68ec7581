import QtQuick
import Tavirelo

// Around every page on the TV layout: shows its child unchanged and, the first time in this run that a
// download pauses because its location is full, frees room by itself when the user allowed it or offers the
// no-space dialog over the page.
Item {
    id: root

    property Component child: null

    objectName: "tv-no-space-listener"

    Watch { id: routerWatch; provider: "routerProvider" }

    TvNoSpaceListenerState {
        view: root
        router: routerWatch.hasValue ? routerWatch.value : null
    }

    Loader {
        anchors.fill: parent
        focus: true
        sourceComponent: root.child
    }
}
