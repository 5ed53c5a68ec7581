import QtQuick
import Tavirelo

// The downloads page ("/da-tai"). Its phone view serves every layout until a layout of its own is built.
PhoneDownloadsView {
    property var routeState: ({})

    router: routerWatch.hasValue ? routerWatch.value : null

    Watch { id: routerWatch; provider: "routerProvider" }
}
