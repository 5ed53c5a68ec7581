import QtQuick
import QtQuick.Controls
import Tavirelo

// The full-window page that plays a downloaded episode: the Windows player screen over an engine of the
// page's own. Its back and close controls pop the page; leaving it by any means shuts the engine down and
// releases the episode. Opened without an episode (an old address), it goes back at once.
Rectangle {
    id: root

    property var routeState: ({})
    property var args: null

    readonly property alias state: pageState
    readonly property var router: routerWatch.hasValue ? routerWatch.value : null

    function close() {
        pageState.leave()
        if (router.canPop)
            router.pop()
        else
            router.go("/da-tai")
    }

    objectName: "win-offline-player-page"
    color: "black"
    StackView.onRemoved: pageState.leave()

    Watch { id: routerWatch; provider: "routerProvider" }

    WinOfflinePlayerPageState {
        id: pageState
        args: root.args
        onLeaveRequested: root.close()
    }

    Loader {
        anchors.fill: parent
        active: !pageState.empty
        sourceComponent: WinPlayerScreen {
            id: player
            Component.onCompleted: pageState.attach(player.model)
        }
    }

    Timer {
        running: pageState.empty && root.router !== null
        interval: 0
        onTriggered: root.close()
    }
}
