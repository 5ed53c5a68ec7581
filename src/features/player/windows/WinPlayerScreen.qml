import QtQuick
import Tavirelo

// The desktop player: the engine's video fills the screen, and the controls, panels, notices and status
// cards float over it. The host hands `model` its inputs (WinPlayerScreenModel::setInputs); the screen
// follows the engine's status from then on. Layers, bottom to top, as listed below.
Rectangle {
    id: root

    readonly property alias model: screenModel
    readonly property var status: screenModel.status
    readonly property var router: routerWatch.hasValue ? routerWatch.value : null
    readonly property bool controlsShown: screenModel.controlsShown
    readonly property int moveDuration: 180

    objectName: "win-player-screen"
    color: "black"

    WinPlayerScreenModel {
        id: screenModel
        objectName: "win-player-screen-model"
        view: root
        onEngineSet: video.rebuild()
        onPopRequested: {
            if (root.router && root.router.canPop)
                root.router.pop()
        }
    }

    Watch { id: routerWatch; provider: "routerProvider" }

    HoverHandler {
        cursorShape: root.controlsShown ? Qt.ArrowCursor : Qt.BlankCursor
        onPointChanged: screenModel.hoverAt(point.position.x, point.position.y)
    }

    FocusScope {
        id: focusNode
        anchors.fill: parent
        focus: true

        // 1. The video on a dark background; a tap plays or pauses, a double tap toggles full screen, the
        // wheel steps the volume.
        Rectangle {
            id: video
            objectName: "player-video"
            anchors.fill: parent
            color: "#050806"

            function rebuild() {
                const item = screenModel.buildVideo(video)
                if (item)
                    item.anchors.fill = video
            }

            TapHandler {
                onSingleTapped: screenModel.tapVideo()
                onDoubleTapped: screenModel.toggleFullscreen()
            }
            WheelHandler {
                onWheel: (event) => screenModel.wheelOverVideo(event.angleDelta.y)
            }
        }

        // 3. What covers the video: the stop or error card, or a spinner with its text.
        Loader {
            anchors.centerIn: parent
            sourceComponent: {
                switch (screenModel.overlay.kind) {
                case "stopped": return stoppedCard
                case "error": return errorCard
                case "none": return null
                default: return statusSpinner
                }
            }
        }

        Component {
            id: statusSpinner
            PlayerCenterStatus {
                objectName: "status-spinner"
                text: screenModel.overlay.text
            }
        }
        Component {
            id: stoppedCard
            PlayerCenterCard {
                objectName: "status-card"
                text: screenModel.overlay.text
                PlayerPillButton { label: "Quay lại"; primary: true; action: () => screenModel.exit() }
            }
        }
        Component {
            id: errorCard
            PlayerCenterCard {
                objectName: "status-card"
                text: screenModel.overlay.text
                PlayerPillButton { label: "Thử lại"; action: () => screenModel.retryAfterError() }
                PlayerPillButton {
                    label: "Đổi bản phát"
                    visible: screenModel.canSwitchAfterError
                    action: () => screenModel.switchAfterError()
                }
                PlayerPillButton { label: "Quay lại"; primary: true; action: () => screenModel.exit() }
            }
        }

        // 4. The centre button.
        PlayerCenterButton {
            objectName: "center-play"
            anchors.centerIn: parent
            visible: screenModel.centerButtonShown
            readonly property bool playing: root.status.state === "playing"
            icon: playing ? KxIcons.pause : KxIcons.play
            label: playing ? "Tạm dừng phim" : "Phát phim"
            action: () => screenModel.playOrPause()
        }

        // 5. Skip intro in the corner while the controls are away.
        PlayerSkipIntroButton {
            objectName: "skip-intro"
            anchors { right: parent.right; bottom: parent.bottom; margins: 24 }
            visible: screenModel.skipIntroShown && !root.controlsShown
            action: () => screenModel.skipIntro()
        }

        // 8. The bottom column, aligned right; it slides down out of sight with the controls.
        Column {
            id: bottomColumn
            objectName: "bottom-column"
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            spacing: 16
            transform: Translate {
                y: root.controlsShown ? 0 : 240
                Behavior on y { NumberAnimation { duration: root.moveDuration } }
            }

            UpNextCard {
                anchors { right: parent.right; rightMargin: 24 }
                visible: shown
                controller: screenModel.upNext
                onCancelled: screenModel.poke()
            }
            PlayerSkipIntroButton {
                objectName: "skip-intro"
                anchors { right: parent.right; rightMargin: 24 }
                visible: screenModel.skipIntroShown && root.controlsShown
                action: () => screenModel.skipIntro()
            }
        }

        // 9. Where a resumed episode started, with a way back to its start.
        ResumeNoticeCard {
            x: 24
            y: root.controlsShown ? 84 : 16
            visible: screenModel.resumeNoticeSec !== null
            seconds: screenModel.resumeNoticeSec !== null ? screenModel.resumeNoticeSec : 0
            onRestartRequested: screenModel.resumeFromStart()
            Behavior on y { NumberAnimation { duration: root.moveDuration } }
        }

        // 11. The volume just set.
        Item {
            objectName: "volume-flash"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 96
            width: level.width
            height: level.height
            visible: screenModel.volumeFlash !== null

            PlayerLevelIndicator {
                id: level
                kind: "volume"
                value: screenModel.volumeFlash !== null ? screenModel.volumeFlash / 100 : 0
            }
        }
    }
}
