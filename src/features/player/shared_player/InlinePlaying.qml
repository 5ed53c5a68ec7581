import QtQuick
import Tavirelo

// The in-page player on the title page while the shared engine plays: the video with its taps (a tap shows
// or hides the controls, a double tap seeks by the gesture step), a spinner, the seek flash, and over them
// either the stop or error message or the controls: the cultivation badge, the centre button, the up-next
// card, skip intro, the bottom bar and the resume notice. The controls hide 3 s after the last interaction
// while playing.
Item {
    id: root

    // The published view (SharedPlaybackViewModel) whose engine plays here.
    property QtObject shared: null
    // The title page's back button (phone layout).
    property bool backShown: false

    signal back()

    readonly property alias model: player
    readonly property var status: player.status
    readonly property string cover: player.overlay.kind === "stopped" || player.overlay.kind === "error" ? player.overlay.kind : ""
    readonly property bool controlsShown: player.controlsShown
    readonly property bool active: status.state === "playing" || status.state === "buffering"

    objectName: "shared-inline-playing"

    InlinePlayerModel {
        id: player
        objectName: "shared-inline-model"
        engine: root.shared ? root.shared.engine : null
        view: root
        onEngineSet: video.rebuild()
    }

    Watch { id: controllerWatch; objectName: "shared-inline-controller"; provider: "sharedPlayerControllerProvider" }

    // 1. The picture, under the area that takes the taps.
    Item {
        id: video
        anchors.fill: parent
        enabled: false

        function rebuild() {
            const item = player.buildVideo(video)
            if (item)
                item.anchors.fill = video
        }
    }
    Item {
        objectName: "shared-inline-video"
        anchors.fill: parent

        TapHandler {
            onSingleTapped: player.tapVideo()
            onDoubleTapped: (eventPoint) => player.doubleTapVideo(eventPoint.position.x, root.width)
        }
    }

    // 2. Opening, buffering or renewing the address.
    KxSpinner {
        objectName: "shared-inline-spinner"
        anchors.centerIn: parent
        visible: player.spinner
        size: 28
        color: KxTheme.gold
        semanticLabel: "Đang tải"
    }

    // 3. The double tap's seek, on its side of the centre.
    Rectangle {
        objectName: "shared-inline-seek-flash"
        visible: player.flashText !== null
        anchors.verticalCenter: parent.verticalCenter
        x: player.flashOnLeft ? root.width * 0.12 : root.width * 0.88 - width
        width: flashLabel.implicitWidth + 28
        height: flashLabel.implicitHeight + 12
        radius: height / 2
        color: "#b3000000"

        SharedText {
            id: flashLabel
            anchors.centerIn: parent
            text: player.flashText !== null ? player.flashText : ""
            weight: Font.Bold
            size: 14
            lineHeight: 1
        }
    }

    // 4. The stop or error message in place of the controls.
    Loader {
        anchors.fill: parent
        active: root.cover !== ""
        sourceComponent: root.cover === "stopped" ? stoppedMessage : errorMessage
    }
    Component {
        id: stoppedMessage
        SharedMessage {
            objectName: "shared-inline-message"
            text: player.overlay.text
            closable: true
            backShown: root.backShown
            onCloseRequested: root.shared.close()
            onBack: root.back()
        }
    }
    Component {
        id: errorMessage
        SharedMessage {
            objectName: "shared-inline-message"
            text: player.overlay.text
            closable: true
            backShown: root.backShown
            onCloseRequested: root.shared.close()
            onBack: root.back()

            SharedPill {
                label: "Thử lại"
                primary: true
                onTapped: player.retryAfterError()
            }
            SharedPill {
                label: "Đổi bản phát"
                visible: root.shared !== null && root.shared.canSwitchAfterError
                onTapped: root.shared.switchAfterError()
            }
        }
    }

    // 5. The controls.
    Item {
        id: controls
        anchors.fill: parent
        visible: root.cover === ""

        // Kept counting while the controls are away; its pill and glow may spill past its box.
        TuLuyenBadge {
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 8
            compact: true
            bar: player.tuLuyen
            visible: bar !== null && root.controlsShown
        }

        SharedRoundButton {
            objectName: "shared-inline-center"
            anchors.centerIn: parent
            visible: root.controlsShown && !player.spinner
            size: InlinePlayerRules.centreButtonSize(root.width)
            label: root.active ? "Tạm dừng" : "Phát"
            icon: root.active ? SharedPlayerIcons.pause : KxIcons.play
            onTapped: player.playOrPause()
        }

        Column {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            spacing: 8

            UpNextCard {
                id: upNext
                anchors.right: parent.right
                anchors.rightMargin: 12
                width: Math.min(implicitWidth, parent.width - 24)
                visible: shown
                controller: root.shared ? root.shared.upNext : null
                handleKeys: true
                compact: true
                onCancelled: player.poke()
            }
            CardButton {
                objectName: "shared-inline-skip-intro"
                anchors.right: parent.right
                anchors.rightMargin: 12
                visible: player.skipIntroShown
                label: "Bỏ qua giới thiệu"
                onTapped: player.skipIntro()
            }
            Rectangle {
                objectName: "shared-inline-bottom-bar"
                width: parent.width
                height: barColumn.implicitHeight
                visible: root.controlsShown
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0) }
                    GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.8) }
                }

                Column {
                    id: barColumn
                    x: 12
                    width: parent.width - 24

                    InlineSeekBar {
                        width: parent.width
                        model: player
                    }
                    Row {
                        width: parent.width
                        height: 44

                        SharedText {
                            id: time
                            objectName: "shared-inline-time"
                            anchors.verticalCenter: parent.verticalCenter
                            text: KxFormat.clock(PlayerBarRules.seekView(root.status, player.dragFraction).timeSec)
                                  + " / " + KxFormat.clock(root.status.durationSec || 0)
                            size: 12
                            weight: Font.DemiBold
                            lineHeight: 1
                        }
                        Item {
                            width: parent.width - time.width - buttons.width
                            height: 1
                        }
                        Row {
                            id: buttons

                            InlineVariantButton {
                                visible: variants.length > 0
                                variants: root.shared ? root.shared.variants : []
                                variantId: root.shared ? root.shared.variantId : ""
                                onMenuOpened: player.menuOpened()
                                onMenuClosed: player.menuClosed()
                                onPicked: id => root.shared.selectVariant(id)
                            }
                            SharedBarButton {
                                objectName: "shared-inline-subtitles"
                                visible: root.status.hasSubtitles === true
                                readonly property bool subtitlesOn: root.status.subtitlesEnabled === true
                                label: subtitlesOn ? "Tắt phụ đề" : "Bật phụ đề"
                                icon: SharedPlayerIcons.subtitles
                                active: subtitlesOn
                                onTapped: player.toggleSubtitles()
                            }
                            SharedBarButton {
                                objectName: "shared-inline-fullscreen"
                                label: "Toàn màn hình"
                                icon: KxIcons.fullscreen
                                onTapped: {
                                    if (controllerWatch.notifier)
                                        controllerWatch.notifier.enterFullscreen()
                                }
                            }
                        }
                    }
                }
            }
        }

        ResumeNoticeCard {
            x: 12
            y: root.backShown && root.controlsShown ? 52 : 12
            width: Math.min(implicitWidth, root.width - 24)
            visible: player.resumeNoticeSec !== null
            compact: true
            seconds: player.resumeNoticeSec !== null ? player.resumeNoticeSec : 0
            onRestartRequested: player.resumeFromStart()
        }

        SharedBackButton {
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.topMargin: 6 - inset
            anchors.leftMargin: 6 - inset
            visible: root.controlsShown && root.backShown
            onTapped: root.back()
        }
    }

    Component.onDestruction: player.dispose()
}
