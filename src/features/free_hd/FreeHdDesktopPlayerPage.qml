import QtQuick
import QtQuick.Controls
import Tavirelo

// The free catalogue's full-screen player: the episode the watch page handed over, played in the desktop
// player, which moves on to the next source by itself when one fails. Without an episode to play the page
// leaves at once.
Rectangle {
    id: root

    property var routeState: ({})

    readonly property var router: routerWatch.hasValue ? routerWatch.value : null
    readonly property alias state: pageState

    function close() {
        pageState.leave()
        StoryPieces.freeHdBack(router, "/hoat-hinh")
    }

    objectName: "free-hd-player-page"
    color: "black"
    StackView.onRemoved: pageState.leave()

    Watch { id: routerWatch; provider: "routerProvider" }

    FreeHdPlayerPageState {
        id: pageState
        shown: root.StackView.status === StackView.Active || root.StackView.status === StackView.Activating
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
        // A page opened without an episode (an old address) goes back where it came from.
        running: pageState.empty && root.router !== null
        interval: 0
        onTriggered: root.close()
    }
}
