import QtQuick
import Tavirelo

// The desktop player: the engine's video fills the screen, and the controls, panels, notices and status
// cards float over it. The host hands `model` its inputs (WinPlayerScreenModel::setInputs); the screen
// follows the engine's status from then on. Layers, bottom to top, as listed below. Each layer over the video
// but the episode panel's barrier is a VideoOverlayRegion of the screen's scope, so that a video in a native
// window keeps out of its way.
Rectangle {
    id: root

    readonly property alias model: screenModel
    readonly property var status: screenModel.status
    readonly property var router: routerWatch.hasValue ? routerWatch.value : null
    readonly property bool controlsShown: screenModel.controlsShown
    readonly property var host: screenModel.host
    readonly property bool infoOnlyAvailable: (status.request.subtitleUrl || "") !== ""
    readonly property int moveDuration: 180

    objectName: "win-player-screen"
    color: "black"

    WinPlayerScreenModel {
        id: screenModel
        objectName: "win-player-screen-model"
        view: root
        listOpen: bottomBar.listOpen
        onEngineSet: video.rebuild()
        onCloseListRequested: bottomBar.closeLists()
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

    VideoOverlayScope {
        anchors.fill: parent

        FocusScope {
            id: focusNode
            anchors.fill: parent
            focus: true
            // The arrow keys never move the focus among the controls.
            Keys.onPressed: (event) => { event.accepted = PlayerShortcuts.blocksFocusKey(event.key) }

            // 1. The video on a dark background; a tap plays or pauses, a double tap toggles full screen, the
            // wheel steps the volume.
            Rectangle {
                id: video
                objectName: "player-video"
                anchors.fill: parent
                color: "#050806"

                function rebuild() {
                    const item = screenModel.buildVideo(video)
                    if (!item)
                        return
                    item.anchors.fill = video
                    // A picture that draws its own subtitles keeps them above the controls while they show.
                    if (item.subtitleClearance !== undefined)
                        item.subtitleClearance = Qt.binding(() => root.controlsShown ? bottomColumn.height : 0)
                }

                TapHandler {
                    onSingleTapped: screenModel.tapVideo()
                    onDoubleTapped: screenModel.toggleFullscreen()
                }
                WheelHandler {
                    onWheel: (event) => screenModel.wheelOverVideo(event.angleDelta.y)
                }
            }

            // 2. The sample subtitle line while the subtitle panel is open, left of the panel. It, the status
            // overlays and the subtitle panel hide a native video: they read against the picture.
            Loader {
                active: screenModel.subPanelOpen
                width: parent.width - 460
                height: parent.height
                sourceComponent: VideoOverlayRegion {
                    hidesVideo: true

                    SubtitlePreviewOverlay {
                        width: parent.width
                        height: parent.height
                        canStyle: root.host.canStyleSubtitles === true
                        infoOnlyAvailable: root.infoOnlyAvailable
                        screenSize: Qt.size(root.width, root.height)
                    }
                }
            }

            // 3. What covers the video: the stop or error card, or a spinner with its text.
            VideoOverlayRegion {
                anchors.centerIn: parent
                visible: screenModel.overlay.kind !== "none"  // an emptied loader keeps its last size
                hidesVideo: true

                Loader {
                    sourceComponent: {
                        switch (screenModel.overlay.kind) {
                        case "stopped": return stoppedCard
                        case "error": return errorCard
                        case "none": return null
                        default: return statusSpinner
                        }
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
            VideoOverlayRegion {
                anchors.centerIn: parent
                visible: screenModel.centerButtonShown

                PlayerCenterButton {
                    objectName: "center-play"
                    readonly property bool playing: root.status.state === "playing"
                    icon: playing ? KxIcons.pause : KxIcons.play
                    label: playing ? "Tạm dừng phim" : "Phát phim"
                    action: () => screenModel.playOrPause()
                }
            }

            // 5. Skip intro in the corner while the controls are away.
            VideoOverlayRegion {
                anchors { right: parent.right; bottom: parent.bottom; margins: 24 }
                visible: screenModel.skipIntroShown && !root.controlsShown

                PlayerSkipIntroButton {
                    objectName: "skip-intro"
                    action: () => screenModel.skipIntro()
                }
            }

            // 6. The top bar; it slides up out of sight with the controls.
            VideoOverlayRegion {
                width: parent.width
                y: root.controlsShown ? 0 : -90
                Behavior on y { NumberAnimation { duration: root.moveDuration } }

                PlayerTopBar {
                    objectName: "player-top-bar"
                    width: parent.width
                    status: root.status
                    offline: root.host.offline
                    networkLevel: screenModel.networkReading.level || ""
                    networkPanelOpen: screenModel.networkPanelOpen
                    engine: screenModel.engine
                    onBack: screenModel.back()
                    onNetworkBadge: screenModel.toggleNetworkPanel()
                }
            }

            // 7. The cultivation badge at the top right; it rises out of sight with the controls and keeps
            // counting there. Nothing above it clips, so its pill and glow may spill past its box.
            VideoOverlayRegion {
                anchors.right: parent.right
                anchors.rightMargin: 24
                y: root.controlsShown ? 68 : -160
                Behavior on y { NumberAnimation { duration: root.moveDuration } }
                visible: badge.bar !== null

                TuLuyenBadge {
                    id: badge
                    bar: screenModel.tuLuyen
                }
            }

            // 8. The bottom column, aligned right; it slides down out of sight with the controls.
            Column {
                id: bottomColumn
                objectName: "bottom-column"
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                transform: Translate {
                    y: root.controlsShown ? 0 : 240
                    Behavior on y { NumberAnimation { duration: root.moveDuration } }
                }

                // Each card keeps its gap to the next item below it.
                Item {
                    width: parent.width
                    height: upNext.implicitHeight + 16
                    visible: upNext.shown

                    VideoOverlayRegion {
                        anchors.right: parent.right
                        anchors.rightMargin: 24

                        UpNextCard {
                            id: upNext
                            controller: screenModel.upNext
                            onCancelled: screenModel.poke()
                        }
                    }
                }
                Item {
                    width: parent.width
                    height: skipIntro.height + 16
                    visible: screenModel.skipIntroShown && root.controlsShown

                    VideoOverlayRegion {
                        anchors.right: parent.right
                        anchors.rightMargin: 24

                        PlayerSkipIntroButton {
                            id: skipIntro
                            objectName: "skip-intro"
                            action: () => screenModel.skipIntro()
                        }
                    }
                }
                Item {
                    width: parent.width
                    height: bufferWait.height + 12
                    visible: screenModel.preBuffer !== null && screenModel.preBuffer.active

                    VideoOverlayRegion {
                        anchors.right: parent.right
                        anchors.rightMargin: 24

                        PlayerBufferWaitCard {
                            id: bufferWait
                            count: screenModel.preBuffer !== null ? screenModel.preBuffer.bufferedCount : 0
                            onWatchNow: screenModel.preBuffer.end()
                        }
                    }
                }
                VideoOverlayRegion {
                    width: parent.width

                    PlayerBottomBar {
                        id: bottomBar
                        objectName: "player-bottom-bar"
                        width: parent.width
                        status: root.status
                        variants: root.host.variants
                        variantId: root.host.variantId
                        canStyleSubtitles: root.host.canStyleSubtitles
                        subPanelOpen: screenModel.subPanelOpen
                        episodes: root.host.episodes
                        canSelectEpisode: root.host.canSelectEpisode
                        nextEpisodeTitle: root.host.nextEpisodeTitle
                        fullscreen: screenModel.fullscreen
                        minimisable: root.host.minimisable
                        hintText: PlayerShortcuts.hint(screenModel.seekStepSec)
                        cueAt: screenModel.hasThumbnails ? (ms => screenModel.thumbnailAt(ms)) : null
                        mediaHeaders: screenModel.mediaHeaders
                        onPlayPause: screenModel.playOrPause()
                        onSeekBy: seconds => screenModel.seekBy(seconds)
                        onSeekTo: seconds => screenModel.seekTo(seconds)
                        onVolume: value => screenModel.setVolume(value)
                        onRate: value => screenModel.setRate(value)
                        onAudioTrack: id => screenModel.selectAudioTrack(id)
                        onSubtitles: enabled => screenModel.setSubtitlesEnabled(enabled)
                        onVariant: option => screenModel.selectVariant(option.id)
                        onToggleSubPanel: screenModel.toggleSubPanel()
                        onOpenEpisodes: screenModel.openEpisodePanel()
                        onNextEpisode: screenModel.playNextEpisode()
                        onToggleFullscreen: screenModel.toggleFullscreen()
                        onPoke: screenModel.poke()
                    }
                }
            }

            // 9. Where a resumed episode started, with a way back to its start.
            VideoOverlayRegion {
                x: 24
                y: root.controlsShown ? 84 : 16
                visible: screenModel.resumeNoticeSec !== null
                Behavior on y { NumberAnimation { duration: root.moveDuration } }

                ResumeNoticeCard {
                    seconds: screenModel.resumeNoticeSec !== null ? screenModel.resumeNoticeSec : 0
                    onRestartRequested: screenModel.resumeFromStart()
                }
            }

            // 10. The value the last subtitle key set.
            VideoOverlayRegion {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 96
                visible: screenModel.subtitleFlash !== null

                Rectangle {
                    objectName: "subtitle-shortcut-flash"
                    width: flashText.implicitWidth + 32
                    height: flashText.implicitHeight + 16
                    radius: 10
                    color: "#d90a0f0c"

                    PlayerText {
                        id: flashText
                        anchors.centerIn: parent
                        text: screenModel.subtitleFlash !== null ? screenModel.subtitleFlash : ""
                        size: 14
                        font.weight: Font.DemiBold
                    }
                }
            }

            // 11. The volume just set.
            VideoOverlayRegion {
                objectName: "volume-flash"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 96
                visible: screenModel.volumeFlash !== null

                PlayerLevelIndicator {
                    id: level
                    kind: "volume"
                    value: screenModel.volumeFlash !== null ? screenModel.volumeFlash / 100 : 0
                }
            }

            // 12. The network panel, with the controls, for a streamed episode.
            VideoOverlayRegion {
                anchors { right: parent.right; rightMargin: 24 }
                y: 72
                visible: screenModel.networkPanelOpen && root.controlsShown && !root.host.offline

                PlayerNetworkPanel {
                    width: 360
                    reading: screenModel.networkReading.level !== undefined ? screenModel.networkReading : null
                    variant: root.status.request.variant
                    networkKind: root.host.networkKind
                    serverLabel: root.host.serverLabel
                    canLighter: root.host.canLighter
                    canDownload: root.host.canDownload
                    canSpeedTest: root.host.canSpeedTest
                    mirrorLabel: root.host.mirrorLabel
                    nextMirrorLabel: root.host.nextMirrorLabel
                    canSwitchMirror: root.host.canSwitchMirror
                    onStartBufferWait: screenModel.startBufferWait()
                    onLighterVariant: screenModel.lighterVariant()
                    onDownload: screenModel.download()
                    onSpeedTest: screenModel.speedTest()
                    onSwitchMirror: screenModel.switchMirror()
                }
            }

            // 13. The subtitle settings panel; a press on it keeps the controls.
            Loader {
                active: screenModel.subPanelOpen
                anchors { right: parent.right; rightMargin: 24; bottom: parent.bottom; bottomMargin: 112 }
                width: 420
                sourceComponent: VideoOverlayRegion {
                    hidesVideo: true

                    SubtitleSettingsPanel {
                        width: parent.width
                        canStyle: root.host.canStyleSubtitles === true
                        infoOnlyAvailable: root.infoOnlyAvailable
                        onClosed: screenModel.closeSubPanel()

                        PointHandler {
                            onActiveChanged: if (active) screenModel.poke()
                        }
                    }
                }
            }

            // 14. The episode panel over its barrier, made anew at each opening; its list marks its own box.
            Loader {
                anchors.fill: parent
                active: screenModel.episodePanelOpen
                sourceComponent: PlayerEpisodePanel {
                    episodes: root.host.episodes
                    currentEpisodeId: root.host.currentEpisodeId
                    onCloseRequested: screenModel.closeEpisodePanel()
                    onEpisodeChosen: id => screenModel.chooseEpisode(id)
                }
            }
        }
    }
}
