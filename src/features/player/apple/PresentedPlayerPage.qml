import QtQuick
import Tavirelo

// The page an engine presents above the app: the player screen over the engine's video, held in landscape on
// phones. The route gives the screen its inputs; the router hands it over, with the location's state.
MobileLandscapeScope {
    property PresentedPlayerRoute route
    property var routeState: ({})

    WinPlayerScreen {
        id: player
        Component.onCompleted: if (route) route.attach(player.model)
    }
}
