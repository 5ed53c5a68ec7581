import QtQuick
import QtQuick.Layouts
import Tavirelo

// The TV reader's audio bar: with narration, its error line with "Thử lại" and the timeline, which Left
// and Right move by 5 % of the chapter (at least 15 s); then the previous and next chapter buttons, and
// with narration back 15 s, play or pause and forward 15 s between them.
Rectangle {
    id: root

    property var audio: null
    property bool hasAudio: false
    property var prevAction: null
    property var nextAction: null
    readonly property real total: audio ? Math.floor(audio.total) : 0
    readonly property real span: total > 0 ? total : 1
    readonly property real position: audio ? Math.max(0, Math.min(audio.position, span)) : 0
    // 5 % of the narration, at least 15 seconds.
    readonly property real step: Math.max(Math.round(total * 0.05), 15000)

    objectName: "tv-reader-bar"
    color: "#ff111914"
    implicitHeight: column.implicitHeight + 22

    ColumnLayout {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 48; rightMargin: 48; topMargin: 10 }
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            visible: root.hasAudio && root.audio !== null && root.audio.errorText !== ""
            spacing: 8
            KxIcon { svg: KxIcons.alert; size: 22; color: KxTheme.error }
            TvReaderText {
                objectName: "story-audio-error"
                Layout.fillWidth: true
                text: root.audio ? root.audio.errorText : ""
                tone: KxTheme.error
                wrapMode: Text.Wrap
            }
            TvReaderButton {
                objectName: "story-audio-retry"
                Layout.leftMargin: 4
                icon: KxIcons.refresh
                caption: "Thử lại"
                semanticLabel: "Thử lại phát audio"
                size: 44
                action: parent.visible ? () => root.audio.retryPart() : null
            }
        }
        KxTvFocusable {
            id: timeline
            objectName: "tv-reader-timeline"
            Layout.fillWidth: true
            visible: root.hasAudio
            radius: 12
            ringWidth: 4
            ringGap: 3
            focusScale: 1.0
            semanticLabel: "Thanh tiến độ audio " + StoryLogic.storyClock(Math.floor(root.position / 1000))
                           + " trên " + StoryLogic.storyClock(Math.floor(root.total / 1000))
            action: () => { if (!root.audio.loading) root.audio.playOrPause() }
            Keys.onPressed: event => {
                if (root.total <= 0 || (event.key !== Qt.Key_Left && event.key !== Qt.Key_Right))
                    return
                root.audio.seekByMs(event.key === Qt.Key_Left ? -root.step : root.step)
                event.accepted = true
            }
            contentItem: RowLayout {
                spacing: 8
                Item {
                    Layout.fillWidth: true
                    Layout.leftMargin: 10
                    implicitHeight: 36
                    KiemTimeline {
                        id: sword
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        height: 22
                        value: root.position / root.span
                        buffered: 0
                        playing: root.audio !== null && root.audio.playing
                        hiltLabel: StoryLogic.storyClock(Math.floor(root.position / 1000))
                    }
                    TapHandler {
                        onTapped: point => {
                            if (root.total > 0)
                                root.audio.seekToMs(Math.round(KiemGeometry.kiemFraction(point.position.x, sword.width, 22) * root.span))
                        }
                    }
                }
                TvReaderText {
                    objectName: "tv-reader-total"
                    Layout.preferredWidth: 72
                    Layout.rightMargin: 10
                    horizontalAlignment: Text.AlignRight
                    text: StoryLogic.storyClock(Math.floor(root.total / 1000))
                    tone: KxTheme.textSoft
                }
            }
        }
        // The buttons keep their size and are scaled down together when the bar is narrower.
        Item {
            Layout.fillWidth: true
            implicitHeight: buttons.height * buttons.scale

            Row {
                id: buttons
                anchors { top: parent.top; horizontalCenter: parent.horizontalCenter }
                transformOrigin: Item.Top
                scale: Math.min(1, parent.width / Math.max(1, implicitWidth))
                spacing: 16

                TvReaderButton {
                    objectName: "tv-reader-prev"
                    icon: KxIcons.chevronRight
                    iconMirrored: true
                    caption: "Chương trước"
                    semanticLabel: "Chương trước"
                    action: root.prevAction
                }
                TvReaderButton {
                    objectName: "tv-reader-back15"
                    visible: root.hasAudio
                    icon: KxIcons.seekBack
                    caption: "15 giây"
                    semanticLabel: "Tua lùi 15 giây"
                    action: visible ? () => root.audio.seekByMs(-15000) : null
                }
                TvReaderButton {
                    objectName: "tv-reader-play"
                    readonly property string said: root.audio !== null && root.audio.playing ? "Tạm dừng" : "Phát"
                    visible: root.hasAudio
                    icon: root.audio !== null && root.audio.playing ? KxIcons.pause : KxIcons.play
                    caption: said
                    semanticLabel: said
                    highlighted: true
                    busy: root.audio !== null && root.audio.loading
                    action: visible && !busy ? () => root.audio.playOrPause() : null
                }
                TvReaderButton {
                    objectName: "tv-reader-fwd15"
                    visible: root.hasAudio
                    icon: KxIcons.refresh
                    caption: "15 giây"
                    semanticLabel: "Tua tới 15 giây"
                    action: visible ? () => root.audio.seekByMs(15000) : null
                }
                TvReaderButton {
                    objectName: "tv-reader-next"
                    icon: KxIcons.chevronRight
                    caption: "Chương sau"
                    semanticLabel: "Chương sau"
                    action: root.nextAction
                }
            }
        }
    }
}
