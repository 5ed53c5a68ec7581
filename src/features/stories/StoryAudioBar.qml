import QtQuick
import QtQuick.Layouts
import Tavirelo

// The narration bar under a chapter: an error line with retry, the progress strip with the total, and the
// voice, skip, play, speed and more buttons. Everything it shows comes from the controller (a
// StoryAudioController) and is redrawn on its every change; the bar keeps only a seek drag in progress.
// The voice, speed and auto-next choices go to the reader's callbacks, which apply and store them.
ColumnLayout {
    id: root

    property var controller: null
    property bool autoNext: true
    property var autoNextAction: null  // (on)
    property var voiceAction: null     // (voice key)
    property var rateAction: null      // (rate)

    // Milliseconds while the strip is dragged, else null.
    property var dragMs: null

    readonly property real total: controller ? controller.total : 0
    readonly property real shownMs: {
        const position = dragMs !== null ? dragMs : (controller ? controller.position : 0)
        return Math.max(0, Math.min(position, total > 0 ? total : 1))
    }
    readonly property real fraction: shownMs / (total > 0 ? total : 1)
    readonly property string clockText: StoryLogic.storyClock(Math.floor(shownMs / 1000))
    readonly property var rates: [0.75, 1.0, 1.25, 1.5, 1.75, 2.0]

    function moreEntries() {
        const minutes = controller ? controller.sleepMinutes : 0
        const entries = [{ value: "auto", text: "Tự chuyển chương khi hết", ticked: root.autoNext },
                         { value: "divider", divider: true }]
        for (const option of [15, 30, 60])
            entries.push({ value: "sleep-" + option, text: "Hẹn giờ tắt sau " + option + " phút", ticked: minutes === option })
        if (minutes > 0)
            entries.push({ value: "sleep-off", gold: true,
                           text: "Hủy hẹn giờ (còn " + StoryLogic.sleepMinutesLeft(controller.sleepLeftMs()) + " phút)" })
        return entries
    }
    function chooseMore(value) {
        if (value === "auto") {
            if (autoNextAction)
                autoNextAction(!autoNext)
        } else if (value === "sleep-off") {
            controller.startSleepTimer(0)
        } else if (value.startsWith("sleep-")) {
            controller.startSleepTimer(parseInt(value.slice(6)))
        }
    }
    function fractionAt(x) {
        return KiemGeometry.kiemFraction(x, strip.width, timeline.height)
    }

    objectName: "story-audio-bar"
    spacing: 8

    RowLayout {
        objectName: "story-audio-error-row"
        visible: root.controller !== null && root.controller.errorText !== ""
        Layout.fillWidth: true
        spacing: 8

        KxIcon {
            svg: KxIcons.alert
            size: 18
            color: KxTheme.error
        }
        Text {
            objectName: "story-audio-error"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: root.controller ? root.controller.errorText : ""
            color: KxTheme.error
            wrapMode: Text.Wrap
            font.family: "BeVietnamPro"
            font.pixelSize: 13
        }
        StoryTap {
            objectName: "story-audio-retry"
            label: "Thử lại phát audio"
            radius: 6
            action: () => root.controller.retryPart()
            contentItem: Text {
                text: "Thử lại"
                color: KxTheme.gold
                font.family: "BeVietnamPro"
                font.pixelSize: 13
                font.weight: 700
                padding: 4
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        Item {
            id: strip
            objectName: "story-audio-slider"
            Layout.fillWidth: true
            Layout.preferredHeight: 36

            Accessible.role: Accessible.Slider
            Accessible.name: "Thanh tiến độ audio"
            Accessible.description: root.clockText

            KiemTimeline {
                id: timeline
                objectName: "story-audio-timeline"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: 22
                value: root.fraction
                buffered: 0
                playing: root.controller !== null && root.controller.playing
                hiltLabel: root.clockText
            }
            MouseArea {
                property real pressX: 0
                property bool dragging: false

                anchors.fill: parent
                enabled: root.total > 0
                preventStealing: true
                cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                onPressed: mouse => {
                    pressX = mouse.x
                    dragging = false
                }
                onPositionChanged: mouse => {
                    if (!dragging && Math.abs(mouse.x - pressX) < 4)
                        return
                    dragging = true
                    root.dragMs = root.fractionAt(mouse.x) * root.total
                }
                onReleased: mouse => {
                    const target = dragging ? Math.round(root.dragMs) : root.fractionAt(mouse.x) * root.total
                    dragging = false
                    root.dragMs = null
                    root.controller.seekToMs(target)
                }
                onCanceled: {
                    dragging = false
                    root.dragMs = null
                }
            }
        }
        Text {
            objectName: "story-audio-total"
            Layout.preferredWidth: 44
            horizontalAlignment: Text.AlignRight
            textFormat: Text.PlainText
            text: StoryLogic.storyClock(Math.floor(root.total / 1000))
            color: KxTheme.textMuted
            font.family: "BeVietnamPro"
            font.pixelSize: 12
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 6

        StoryTap {
            id: voiceButton
            objectName: "story-audio-voice"
            Layout.fillWidth: true
            Layout.preferredHeight: 40
            radius: 8
            label: "Chọn giọng đọc"
            action: () => voiceMenu.open()
            contentItem: RowLayout {
                spacing: 6
                KxIcon {
                    Layout.leftMargin: 4
                    svg: KxIcons.mic
                    size: 18
                    color: KxTheme.gold
                }
                Text {
                    objectName: "story-audio-voice-label"
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: root.controller && root.controller.currentLabel !== "" ? root.controller.currentLabel : "Giọng"
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: KxTheme.textPrimary
                    font.family: "BeVietnamPro"
                    font.pixelSize: 13
                }
                KxIcon {
                    svg: KxIcons.chevronRight
                    rotation: 90
                    size: 16
                    color: KxTheme.textMuted
                }
            }
            HoverHandler { id: voiceHover }
            KxToolTip {
                visible: voiceHover.hovered && !voiceMenu.visible
                delay: 600
                text: "Chọn giọng đọc"
            }
            StoryAudioMenu {
                id: voiceMenu
                objectName: "story-audio-voice-menu"
                y: -implicitHeight - 4
                entries: (root.controller ? root.controller.voices : []).map(entry => ({
                    value: entry.voice, text: entry.label, ticked: entry.voice === root.controller.currentVoice }))
                onChosen: value => { if (root.voiceAction) root.voiceAction(value) }
            }
        }

        StorySkipButton {
            objectName: "story-audio-back15"
            label: "Tua lùi 15 giây"
            svg: KxIcons.seekBack
            action: () => root.controller.seekByMs(-15000)
        }

        StoryTap {
            objectName: "story-audio-play"
            readonly property bool loading: root.controller !== null && root.controller.loading
            readonly property bool playing: root.controller !== null && root.controller.playing

            Layout.preferredWidth: 52
            Layout.preferredHeight: 52
            radius: 26
            label: loading ? "Đang tải" : playing ? "Tạm dừng" : "Phát"
            action: loading || root.controller === null ? null : () => root.controller.playOrPause()
            background: Rectangle {
                radius: 26
                color: KxTheme.gold
            }
            contentItem: Item {
                KxSpinner {
                    objectName: "story-audio-spinner"
                    anchors.centerIn: parent
                    visible: parent.parent.loading
                    color: KxTheme.textOnGold
                }
                KxIcon {
                    anchors.centerIn: parent
                    visible: !parent.parent.loading
                    svg: parent.parent.playing ? KxIcons.pause : KxIcons.play
                    size: 24
                    color: KxTheme.textOnGold
                }
            }
        }

        StorySkipButton {
            objectName: "story-audio-fwd15"
            label: "Tua tới 15 giây"
            svg: KxIcons.seekForward
            action: () => root.controller.seekByMs(15000)
        }

        StoryTap {
            objectName: "story-audio-rate"
            Layout.preferredHeight: 40
            Layout.preferredWidth: 56
            radius: 8
            label: "Tốc độ phát"
            action: () => rateMenu.open()
            contentItem: Text {
                objectName: "story-audio-rate-label"
                textFormat: Text.PlainText
                text: StoryLogic.rateLabel(root.controller ? root.controller.rate : 1)
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: KxTheme.textPrimary
                font.family: "BeVietnamPro"
                font.pixelSize: 13
                font.weight: 700
            }
            HoverHandler { id: rateHover }
            KxToolTip {
                visible: rateHover.hovered && !rateMenu.visible
                delay: 600
                text: "Tốc độ phát"
            }
            StoryAudioMenu {
                id: rateMenu
                objectName: "story-audio-rate-menu"
                implicitWidth: 120
                x: parent.width - implicitWidth
                y: -implicitHeight - 4
                entries: root.rates.map(rate => ({ value: rate, text: StoryLogic.rateLabel(rate),
                                                   ticked: root.controller !== null && root.controller.rate === rate }))
                onChosen: value => { if (root.rateAction) root.rateAction(value) }
            }
        }

        StoryTap {
            objectName: "story-audio-more"
            readonly property bool sleeping: root.controller !== null && root.controller.sleepMinutes > 0

            Layout.preferredHeight: 40
            Layout.preferredWidth: 40
            radius: 20
            label: "Tùy chọn audio"
            action: () => {
                moreMenu.entries = root.moreEntries()
                moreMenu.open()
            }
            contentItem: Item {
                KxIcon {
                    objectName: "story-audio-more-icon"
                    anchors.centerIn: parent
                    svg: parent.parent.sleeping ? KxIcons.moon : KxIcons.tune
                    size: 20
                    color: parent.parent.sleeping ? KxTheme.gold : KxTheme.textPrimary
                }
            }
            HoverHandler { id: moreHover }
            KxToolTip {
                visible: moreHover.hovered && !moreMenu.visible
                delay: 600
                text: "Tùy chọn audio"
            }
            StoryAudioMenu {
                id: moreMenu
                objectName: "story-audio-more-menu"
                x: parent.width - implicitWidth
                y: -implicitHeight - 4
                onChosen: value => root.chooseMore(value)
            }
            Connections {
                target: root.controller
                // While the menu is open, the minutes left follow each change the controller announces.
                function onChanged() {
                    if (moreMenu.opened)
                        moreMenu.entries = root.moreEntries()
                }
            }
        }
    }
}
