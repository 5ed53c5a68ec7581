import QtQuick
import Tavirelo

// The watch page ("/xem?phim=<alias>&tap=<episode id>"): one view per phase of the watch (opening, playing,
// VIP needed, failure, taken over); while playing, the player screen over the engine's video. The model
// runs the watch and hands the player screen its inputs. Built `embedded` by the in-page player's host, it
// shows nothing (the frames show what it publishes) until the in-page player fills the window.
Rectangle {
    id: root

    property var routeState: ({})
    property string episodeId
    property string titleAlias
    property bool embedded
    property bool fullscreen
    property int serial
    readonly property var router: routerWatch.hasValue ? routerWatch.value : null
    readonly property string phase: watch.phase
    readonly property bool shown: !embedded || fullscreen

    objectName: "watch-screen"
    color: phase === "loading" || phase === "playing" ? "black" : KxTheme.background
    visible: shown

    Watch { id: routerWatch; provider: "routerProvider" }

    WatchScreenModel {
        id: watch
        objectName: "watch-screen-model"
        episodeId: root.episodeId
        titleAlias: root.titleAlias
        embedded: root.embedded
        fullscreen: root.fullscreen
        serial: root.serial
        router: root.router
        titleLocation: Routes.movie(root.titleAlias)
        view: root
        onSnackBarRequested: (message, durationMs) => KxDialogs.showSnackBar(root, message, durationMs)
    }

    Loader {
        anchors.fill: parent
        active: root.shown
        sourceComponent: {
            switch (root.phase) {
            case "playing": return watch.showsPlayer ? playerView : null
            case "vip": return vipView
            case "failed": return failedView
            case "stopped": return stoppedView
            default: return loadingView
            }
        }
    }

    Component {
        id: loadingView
        WatchLoadingView {
            onBack: watch.back()
        }
    }

    Component {
        id: playerView
        MobileLandscapeScope {
            WinPlayerScreen {
                id: player
                Component.onCompleted: watch.attachPlayer(player.model)
            }
        }
    }

    Component {
        id: vipView
        WatchVipView {
            message: watch.vipMessage
            vipExpiry: watch.vipExpiry
            paymentsEnabled: watch.paymentsEnabled
            onBuyVip: watch.buyVip()
            onBack: watch.back()
        }
    }

    Component {
        id: failedView
        WatchFailedView {
            code: watch.failedCode
            message: watch.failedMessage
            retryable: watch.retryable
            onRetry: watch.retry()
            onBack: watch.back()
        }
    }

    Component {
        id: stoppedView
        OtherDeviceView {
            mode: "stopped"
            layout: KxLayout.layout
            busy: false
            onPrimary: watch.retry()
            onSecondary: watch.exit()
        }
    }
}
