import QtQuick
import Tavirelo

// The page an engine presents above the app: the player screen over the engine's video, held in landscape on
// phones. The route gives the screen its inputs.
MobileLandscapeScope {
    property PresentedPlayerRoute route

    WinPlayerScreen {
        id: player
        Component.onCompleted: route.attach(player.model)
    }
}
