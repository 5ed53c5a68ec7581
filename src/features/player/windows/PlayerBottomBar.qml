import QtQuick
import Tavirelo

// The player's bottom bar on a translucent dark band: the seek row, then play/pause, ten seconds back and
// forward, the volume and, aligned right and wrapping, quality, audio, subtitles, subtitle settings, speed,
// the episode list, the next episode and full screen, each only when the screen offers it. It shows the
// status map of the view (playerStatusForView) and emits what the screen must do; a press anywhere on it
// also emits `poke`.
Rectangle {
    id: root

    property var status: ({})
    property var variants: []        // [{id, label}]
    property var variantId           // none = the first option
    property var canStyleSubtitles   // true or false shows the subtitle settings button; none hides it
    property bool subPanelOpen: false
    property var episodes: []        // [{id, title}]
    property bool canSelectEpisode: false
    property var nextEpisodeTitle    // none = no next-episode pill
    property bool fullscreen: false
    property bool minimisable: false
    property string hintText
    property alias dragFraction: seekRow.dragFraction
    property alias cueAt: seekRow.cueAt       // see PlayerSeekRow
    property alias mediaHeaders: seekRow.headers

    signal playPause()
    signal seekBy(real seconds)
    signal seekTo(real seconds)
    signal volume(real value)
    signal rate(real value)
    signal audioTrack(string id)
    signal subtitles(bool enabled)
    signal variant(var option)
    signal toggleSubPanel()
    signal openEpisodes()
    signal nextEpisode()
    signal toggleFullscreen()
    signal poke()

    readonly property bool playingOrBuffering: status.state === "playing" || status.state === "buffering"
    readonly property var audioTracks: status.audioTracks || []
    // One of the quality, audio and speed lists is open.
    readonly property bool listOpen: qualitySelect.opened || audioSelect.opened || speedSelect.opened

    function closeLists() {
        qualitySelect.closeList()
        audioSelect.closeList()
        speedSelect.closeList()
    }

    function present(value) {
        return value !== undefined && value !== null
    }

    implicitHeight: column.implicitHeight + 40
    gradient: Gradient {
        GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.0) }
        GradientStop { position: 0.35; color: Qt.rgba(0, 0, 0, 0.6) }
        GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.82) }
    }

    Column {
        id: column
        x: 24
        y: 28
        width: parent.width - 48
        spacing: 10

        PlayerSeekRow {
            id: seekRow
            width: parent.width
            status: root.status
            onSeekTo: seconds => root.seekTo(seconds)
            onPoke: root.poke()
        }

        Item {
            width: parent.width
            height: Math.max(transport.height, options.height)

            Row {
                id: transport
                spacing: 8

                PlayerIconTap {
                    objectName: "play-pause"
                    anchors.verticalCenter: parent.verticalCenter
                    size: 38
                    fill: KxTheme.textPrimary
                    icon: root.playingOrBuffering ? KxIcons.pause : KxIcons.play
                    label: root.playingOrBuffering ? "Tạm dừng" : "Phát"
                    action: () => root.playPause()
                }
                PlayerIconTap {
                    objectName: "seek-back"
                    anchors.verticalCenter: parent.verticalCenter
                    size: 36
                    icon: KxIcons.seekBack
                    label: "Lùi 10 giây"
                    action: () => root.seekBy(-10)
                }
                PlayerIconTap {
                    objectName: "seek-forward"
                    anchors.verticalCenter: parent.verticalCenter
                    size: 36
                    icon: KxIcons.seekForward
                    label: "Tới 10 giây"
                    action: () => root.seekBy(10)
                }
                PlayerLabeled {
                    label: "Âm lượng"
                    anchors.verticalCenter: parent.verticalCenter
                    PlayerVolumeSlider {
                        objectName: "volume-slider"
                        value: root.status.muted ? 0 : (root.status.volume || 0)
                        onMoved: value => root.volume(value)
                    }
                }
            }

            Flow {
                id: options
                readonly property real naturalWidth: {
                    let sum = 0
                    let shown = 0
                    for (let i = 0; i < children.length; ++i) {
                        const item = children[i]
                        if (item.visible) {
                            sum += item.width
                            shown += 1
                        }
                    }
                    return sum + spacing * Math.max(0, shown - 1)
                }
                anchors.right: parent.right
                width: Math.min(naturalWidth, parent.width - transport.width - 16)
                spacing: 10

                PlayerLabeled {
                    label: "Chất lượng"
                    visible: root.variants.length > 0
                    PlayerSelect {
                        id: qualitySelect
                        objectName: "quality-select"
                        label: "Chất lượng"
                        value: root.present(root.variantId) ? root.variantId
                                                            : (root.variants.length > 0 ? root.variants[0].id : "")
                        items: root.variants.map(option => ({ value: option.id, text: option.label }))
                        onChosen: id => {
                            const option = root.variants.find(candidate => candidate.id === id)
                            if (option)
                                root.variant(option)
                        }
                    }
                }
                PlayerLabeled {
                    label: "Âm thanh"
                    visible: root.audioTracks.length > 0
                    PlayerSelect {
                        id: audioSelect
                        objectName: "audio-select"
                        label: "Âm thanh"
                        value: root.status.audioTrackId
                               || (root.audioTracks.length > 0 ? root.audioTracks[0].id : "")
                        items: root.audioTracks.map(track => ({ value: track.id, text: track.label }))
                        onChosen: id => root.audioTrack(id)
                    }
                }
                PlayerLabeled {
                    label: "Phụ đề"
                    visible: root.status.hasSubtitles === true
                    PlayerToggle {
                        label: "Phụ đề"
                        value: root.status.subtitlesEnabled === true
                        onToggled: value => root.subtitles(value)
                    }
                }
                PlayerLabeled {
                    visible: root.present(root.canStyleSubtitles)
                    SubtitleMenuButton {
                        open: root.subPanelOpen
                        onTapped: root.toggleSubPanel()
                    }
                }
                PlayerLabeled {
                    label: "Tốc độ"
                    PlayerSelect {
                        id: speedSelect
                        objectName: "speed-select"
                        label: "Tốc độ"
                        value: PlayerBarRules.speedValue(root.status.rate === undefined ? 1 : root.status.rate)
                        items: PlayerBarRules.speedItems()
                        onChosen: value => root.rate(value)
                    }
                }
                PlayerLabeled {
                    visible: root.episodes.length > 0 && root.canSelectEpisode
                    PlayerIconTap {
                        objectName: "episode-list-button"
                        size: 40
                        icon: KxIcons.list
                        label: "Danh sách tập"
                        action: () => root.openEpisodes()
                    }
                }
                PlayerLabeled {
                    visible: root.present(root.nextEpisodeTitle)
                    PlayerPillButton {
                        objectName: "next-episode"
                        label: root.nextEpisodeTitle || ""
                        primary: true
                        compact: true
                        action: () => root.nextEpisode()
                    }
                }
                PlayerLabeled {
                    objectName: "shortcut-hint"
                    label: root.hintText
                    delay: 600
                    PlayerIconTap {
                        objectName: "fullscreen-button"
                        size: 36
                        icon: KxIcons.fullscreen
                        label: root.minimisable ? "Thu nhỏ về trang phim"
                                                : (root.fullscreen ? "Thoát toàn màn hình" : "Toàn màn hình")
                        tooltipText: ""
                        action: () => root.toggleFullscreen()
                    }
                }
            }
        }
    }

    // Sees every press on the bar first and lets it through to the control under it.
    MouseArea {
        anchors.fill: parent
        z: 1
        onPressed: mouse => {
            root.poke()
            mouse.accepted = false
        }
    }
}
