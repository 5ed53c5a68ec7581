import QtQuick
import Qt5Compat.GraphicalEffects
import Tavirelo

// Carries the shared in-page player over every page: the content; over it the one embedded watch page,
// kept alive and unseen while a shared playback exists and shown only in full screen (the same instance in
// every placement, so its engine and session carry on); and, away from the playing title's page, the mini
// window at the bottom right, clear of `bottomInset`. A mini window that ends on a VIP prompt, a failure or
// a take-over closes and says why in a snack bar; a change of viewer ends the playback.
Item {
    id: root

    property string location
    property Item content: null
    property real bottomInset: 0
    // What the watch layer holds (tests give a stand-in).
    property Component watchPage: Component {
        WatchScreen {
            embedded: true
            fullscreen: host.placement === "fullscreen"
            serial: host.serial
            episodeId: host.episodeId
            titleAlias: host.alias
        }
    }
    readonly property var router: routerWatch.hasValue ? routerWatch.value : null

    objectName: "shared-player-host"

    Watch { id: routerWatch; provider: "routerProvider" }

    SharedPlayerHostModel {
        id: host
        objectName: "shared-player-host-model"
        atTitlePage: Routes.isMoviePageOf(Routes.pathOf(root.location), host.alias)
        area: Qt.size(root.width, root.height)
        bottomInset: root.bottomInset
        onSnackBarRequested: message => KxDialogs.showSnackBar(root, message)
    }

    KxContentSlot {
        anchors.fill: parent
        content: root.content
    }

    Loader {
        objectName: "shared-watch"
        anchors.fill: parent
        active: host.active
        visible: host.placement === "fullscreen"
        sourceComponent: root.watchPage
    }

    Loader {
        active: host.placement === "mini"
        x: root.width - 16 - host.miniOffset.x - host.miniSize.width
        y: root.height - root.bottomInset - 16 - host.miniOffset.y - host.miniSize.height
        width: host.miniSize.width
        height: host.miniSize.height
        sourceComponent: Item {
            objectName: "shared-mini"

            RectangularGlow {
                anchors.fill: parent
                anchors.topMargin: 4
                anchors.bottomMargin: -4
                glowRadius: 14
                spread: 0.1
                cornerRadius: 12 + glowRadius
                color: "#73000000"
            }

            KxRoundedClip {
                anchors.fill: parent
                radius: 12

                SharedPlayerFrame {
                    anchors.fill: parent
                    mini: true
                    openable: true
                    onOpen: root.router.go(Routes.movie(host.alias))
                }
            }

            // Moves the window; pulled far enough below its lowest position in one drag, it closes the player.
            DragHandler {
                property vector2d last

                target: null
                onActiveChanged: {
                    if (active) {
                        host.startDrag()
                        last = Qt.vector2d(0, 0)
                        follow()
                    } else {
                        host.endDrag()
                    }
                }
                onTranslationChanged: if (active) follow()

                function follow() {
                    host.dragBy(translation.x - last.x, translation.y - last.y)
                    last = translation
                }
            }
        }
    }
}
