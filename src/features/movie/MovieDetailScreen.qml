import QtQuick
import Tavirelo

// The title page ("/phim/<alias>"). While the shared player holds this title, its frame tops the page (a
// black box while the player fills the window); the play button starts the first episode in the shared
// player, or on the watch page where the shared player is not used.
Rectangle {
    id: root

    property var routeState: ({})
    property string titleAlias
    readonly property var router: routerWatch.hasValue ? routerWatch.value : null
    readonly property var sharedState: shared.hasValue && shared.value ? shared.value : null
    readonly property bool playingHere: sharedState !== null && sharedState.alias === titleAlias
    readonly property var firstEpisode: detail.hasValue && detail.value.episodes.length > 0 ? detail.value.episodes[0]
                                                                                            : null

    objectName: "movie-detail-screen"
    color: KxTheme.background

    function play() {
        if (supported.hasValue && supported.value === true)
            shared.notifier.play(titleAlias, firstEpisode.id)
        else
            router.go(Routes.watchEpisode(titleAlias, firstEpisode.id))
    }

    Watch { id: routerWatch; provider: "routerProvider" }
    Watch { id: supported; provider: "sharedPlayerSupportedProvider" }
    Watch { id: shared; provider: "sharedPlayerControllerProvider" }
    Watch { id: detail; provider: "movieDetailProvider"; arg: root.titleAlias }

    Column {
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.topMargin: 16
        width: Math.min(parent.width - 32, 960)
        spacing: 16

        Item {
            objectName: "movie-player-box"
            visible: root.playingHere
            width: parent.width
            height: width * 9 / 16

            Loader {
                anchors.fill: parent
                active: root.playingHere
                sourceComponent: root.sharedState && root.sharedState.fullscreen ? blackBox : frame
            }
        }

        KxText {
            width: parent.width
            visible: detail.hasValue
            text: detail.hasValue ? detail.value.card.title : ""
            textStyle: KxTextStyles.sectionTitle
            elide: Text.ElideRight
        }

        KxPrimaryButton {
            objectName: "movie-play"
            visible: root.firstEpisode !== null
            label: "Xem phim"
            action: () => root.play()
        }
    }

    Component {
        id: blackBox
        Rectangle {
            objectName: "movie-player-black"
            color: "black"
        }
    }

    Component {
        id: frame
        SharedPlayerFrame {
            mini: false
            backShown: KxLayout.isPhone
            onBack: root.router.canPop ? root.router.pop() : root.router.go("/")
        }
    }
}
