import QtQuick
import Tavirelo

// The rectangle in which the in-page player is seen outside full screen: on the title page, and (mini) in the
// mini window. On black it draws what the watch page last published: a message while playback opens or
// cannot go on, else the inline player, or the mini view in the mini window. Compact messages (mini) show
// no actions and no back button.
Rectangle {
    id: root

    property bool mini
    // Tapping a message or the mini video opens the title page (the mini window); not on the title page.
    property bool openable
    // The title page's back button (phone layout).
    property bool backShown

    signal open()
    signal back()

    readonly property alias shared: sharedView
    readonly property string phase: sharedView.phase
    readonly property bool playing: phase === "playing" && sharedView.engine !== null

    objectName: "shared-player-frame"
    color: "black"

    SharedPlaybackViewModel { id: sharedView }

    Loader {
        anchors.fill: parent
        sourceComponent: root.playing ? (root.mini ? miniPlaying : inlinePlaying) : message
    }

    Component {
        id: message
        SharedMessage {
            objectName: "shared-frame-message"
            compact: root.mini
            text: sharedView.message
            spinner: root.phase === "none" || root.phase === "loading" || root.phase === "playing"
            tappable: root.openable
            closable: root.phase !== "none"
            backShown: root.backShown
            onTapped: root.open()
            onCloseRequested: sharedView.close()
            onBack: root.back()

            SharedPill {
                visible: root.phase === "vip" && sharedView.canBuyVip
                label: "Mua VIP"
                primary: true
                onTapped: sharedView.buyVip()
            }
            SharedPill {
                visible: root.phase === "failed" && sharedView.canRetry
                label: "Thử lại"
                primary: true
                onTapped: sharedView.retry()
            }
            SharedPill {
                visible: root.phase === "stopped"
                label: "Xem tiếp ở đây"
                primary: true
                onTapped: sharedView.retry()
            }
        }
    }
    Component {
        id: miniPlaying
        SharedMiniPlaying {
            engine: sharedView.engine
            onOpen: root.open()
            onCloseRequested: sharedView.close()
        }
    }
    Component {
        id: inlinePlaying
        InlinePlaying {
            shared: sharedView
            backShown: root.backShown
            onBack: root.back()
        }
    }
}
