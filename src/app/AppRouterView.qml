import QtQuick
import Tavirelo

// The routed application: the router's pages, shell pages inside the app shell, wrapped by the desktop
// menu bar.
MacMenuBar {
    id: root

    readonly property var router: routerWatch.hasValue ? routerWatch.value : null
    readonly property alias routerView: view

    Watch { id: routerWatch; provider: "routerProvider" }

    onNavigate: path => router.go(path)
    onBack: router.maybePop()

    child: RouterView {
        id: view
        router: root.router
        shell: Component { AppShell { onExitRequested: Qt.quit() } }
    }
}
