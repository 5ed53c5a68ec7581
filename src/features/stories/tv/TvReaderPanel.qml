import QtQuick
import QtQuick.Layouts
import Tavirelo

// The TV reader's settings panel: one value a row, changed with Left and Right: font size, face, weight,
// text colour, background and, with narration, speed, voice, sleep timer and moving on by itself.
Rectangle {
    id: root

    property var audio: null
    property bool hasAudio: false
    property real fontSize: 18
    property var readerStyle: ({})
    property bool autoNext: true
    property var fontSizeAction: null
    property var styleAction: null
    property var autoNextAction: null
    property var rateAction: null
    property var voiceAction: null
    property var closeAction: null
    readonly property var look: StoryReaderLook.resolve(readerStyle)
    readonly property var voiceKeys: audio ? audio.voices.map(entry => entry.voice) : []
    readonly property var rates: [0.75, 1.0, 1.25, 1.5, 1.75, 2.0]
    readonly property var sleepChoices: [0, 15, 30, 60]

    function focusFirst() {
        fontRow.forceActiveFocus()
    }
    // The label of the stored name among the look's values ({ name, label }).
    function labelOf(values, name) {
        const found = values.find(value => value.name === name)
        return found ? found.label : values[0].label
    }
    function changeStyle(field, values, step) {
        const style = Object.assign({}, readerStyle)
        style[field] = StoryPieces.cycleValue(values.map(value => value.name), readerStyle[field], step)
        styleAction(style)
    }

    objectName: "tv-reader-panel"
    width: 420
    color: KxTheme.surface

    component Swatch: Row {
        property color swatch
        property string name
        spacing: 8
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            radius: 10
            color: parent.swatch
            border.width: 1
            border.color: KxTheme.textMuted
        }
        TvReaderText {
            anchors.verticalCenter: parent.verticalCenter
            text: parent.name
            size: 18
            weight: 700
            tone: parent.parent && parent.parent.focusedRow ? KxTheme.background : KxTheme.gold
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    FocusScope {
        anchors { fill: parent; leftMargin: 20; rightMargin: 20; topMargin: 20; bottomMargin: 16 }
        focus: true

        ColumnLayout {
            anchors.fill: parent
            spacing: 10

            TvReaderText {
                text: "Cài đặt đọc"
                size: 22
                weight: 800
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            TvReaderText {
                text: "◀ ▶ đổi giá trị · Back để đóng"
                tone: KxTheme.textMuted
            }
            Flickable {
                id: rows
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentHeight: rowColumn.implicitHeight
                // Room for the focused row's ring.
                topMargin: 8
                bottomMargin: 8
                contentY: -topMargin
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                NumberAnimation on contentY { id: scroll; running: false; duration: 120 }

                // Brings a row to the middle of the panel.
                function reveal(rowY, rowHeight) {
                    if (height <= 0)
                        return
                    const middle = rowY + rowHeight / 2 - height / 2
                    scroll.to = Math.max(-topMargin, Math.min(middle, contentHeight + bottomMargin - height))
                    scroll.restart()
                }

                Column {
                    id: rowColumn
                    x: 8
                    width: rows.width - 16
                    spacing: 10

                    component SettingRow: TvReaderValueRow {
                        width: rowColumn.width
                        onActiveFocusChanged: if (activeFocus) rows.reveal(y, height)
                    }

                    SettingRow {
                        id: fontRow
                        objectName: "tv-reader-font"
                        label: "Cỡ chữ"
                        value: String(Math.round(root.fontSize))
                        changeAction: step => root.fontSizeAction(Math.max(14, Math.min(28, root.fontSize + 2 * step)))
                    }
                    SettingRow {
                        objectName: "tv-reader-face"
                        label: "Phông chữ"
                        value: root.labelOf(StoryReaderLook.faces, root.readerStyle.face)
                        changeAction: step => root.changeStyle("face", StoryReaderLook.faces, step)
                    }
                    SettingRow {
                        objectName: "tv-reader-weight"
                        label: "Độ đậm"
                        value: root.labelOf(StoryReaderLook.weights, root.readerStyle.weight)
                        changeAction: step => root.changeStyle("weight", StoryReaderLook.weights, step)
                    }
                    SettingRow {
                        objectName: "tv-reader-textcolor"
                        label: "Màu chữ"
                        value: root.labelOf(StoryReaderLook.textColors, root.readerStyle.textColor)
                        valueView: Swatch { swatch: root.look.body; name: root.labelOf(StoryReaderLook.textColors, root.readerStyle.textColor) }
                        changeAction: step => root.changeStyle("textColor", StoryReaderLook.textColors, step)
                    }
                    SettingRow {
                        objectName: "tv-reader-theme"
                        label: "Màu nền"
                        value: root.labelOf(StoryReaderLook.themes, root.readerStyle.theme)
                        valueView: Swatch { swatch: root.look.background; name: root.labelOf(StoryReaderLook.themes, root.readerStyle.theme) }
                        changeAction: step => root.changeStyle("theme", StoryReaderLook.themes, step)
                    }
                    SettingRow {
                        objectName: "tv-reader-rate"
                        visible: root.hasAudio
                        label: "Tốc độ đọc"
                        value: root.audio ? StoryLogic.rateLabel(root.audio.rate) : ""
                        changeAction: step => root.rateAction(StoryPieces.cycleValue(root.rates, root.audio.rate, step))
                    }
                    SettingRow {
                        objectName: "tv-reader-voice"
                        visible: root.hasAudio && root.voiceKeys.length >= 2
                        label: "Giọng đọc"
                        value: root.audio && root.audio.currentLabel !== "" ? root.audio.currentLabel : "Giọng"
                        changeAction: step => root.voiceAction(StoryPieces.cycleValue(root.voiceKeys, root.audio.currentVoice, step))
                    }
                    SettingRow {
                        objectName: "tv-reader-sleep"
                        visible: root.hasAudio
                        label: "Hẹn giờ tắt"
                        value: root.audio && root.audio.sleepMinutes > 0 ? root.audio.sleepMinutes + " phút" : "Tắt"
                        changeAction: step => root.audio.startSleepTimer(StoryPieces.cycleValue(root.sleepChoices, root.audio.sleepMinutes, step))
                    }
                    SettingRow {
                        objectName: "tv-reader-autonext"
                        visible: root.hasAudio
                        label: "Tự chuyển chương"
                        value: root.autoNext ? "Bật" : "Tắt"
                        changeAction: step => root.autoNextAction(!root.autoNext)
                    }
                }
            }
            TvReaderButton {
                objectName: "tv-reader-panel-close"
                icon: KxIcons.close
                caption: "Đóng"
                semanticLabel: "Đóng cài đặt"
                action: () => root.closeAction()
            }
        }
    }
}
