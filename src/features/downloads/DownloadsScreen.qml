import QtQuick
import Tavirelo

// The downloads page ("/da-tai"): the Windows view on the desktop layout, the TV view on the TV layout, the
// phone view elsewhere.
LayoutSwitch {
    id: root

    property var routeState: ({})
    readonly property var router: routerWatch.hasValue ? routerWatch.value : null

    Watch { id: routerWatch; provider: "routerProvider" }

    phone: Component { PhoneDownloadsView { router: root.router } }
    desktop: Component { WinDownloadsView { router: root.router } }
    tv: Component { TvDownloadsView { router: root.router } }
}
