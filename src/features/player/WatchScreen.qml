import QtQuick
import Tavirelo

// The watch page ("/xem?phim=<alias>&tap=<episode id>"): one view per phase of the watch (opening, playing,
// VIP needed, failure, taken over); while playing, the player screen over the engine's video. The model
// runs the watch and hands the player screen its inputs.
Rectangle {
    id: root

    property var routeState: ({})
    property string episodeId
    property string titleAlias
    // The in-page player's form: not built on this page yet.
    property bool embedded
    property bool fullScreen
    property int requestSerial
    readonly property var router: routerWatch.hasValue ? routerWatch.value : null
    readonly property string phase: watch.phase

    objectName: "watch-screen"
    color: phase === "loading" || phase === "playing" ? "black" : KxTheme.background

    Watch { id: routerWatch; provider: "routerProvider" }

    WatchScreenModel {
        id: watch
        objectName: "watch-screen-model"
        episodeId: root.episodeId
        titleAlias: root.titleAlias
        router: root.router
        titleLocation: Routes.movie(root.titleAlias)
        view: root
        onSnackBarRequested: (message, durationMs) => KxDialogs.showSnackBar(root, message, durationMs)
    }

    Loader {
        anchors.fill: parent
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
