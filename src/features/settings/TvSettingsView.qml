import QtQuick
import Tavirelo

// The TV settings page: a short list of the app settings, each changed in place with ◀ and ▶ and stored at
// once. The first row takes the focus when the view opens. Enumerated settings step through their values
// in order and wrap at both ends; switches flip.
FocusScope {
    id: root

    // A change that could not be stored.
    signal noticeRequested(string notice)

    readonly property var settings: settingsWatch.hasValue ? settingsWatch.value : ({})
    property var life: ({ alive: true })

    Watch { id: settingsWatch; provider: "appSettingsValueProvider" }

    Component.onDestruction: life.alive = false

    function store(name, value) {
        const life = root.life
        SettingsActions.set(root, name, value).then(notice => {
            if (life.alive && notice !== "")
                root.noticeRequested(notice)
        })
    }

    function step(name, by) {
        const codes = SettingsActions.choices(name).map(choice => choice.value)
        store(name, TvAccount.tvCycle(codes, settings[name], by))
    }

    function labelOf(name) {
        const choice = SettingsActions.choices(name).find(option => option.value === settings[name])
        return choice ? choice.label : ""
    }

    function onOff(on) {
        return on ? "Bật" : "Tắt"
    }

    // A TV shows matching of the frame rate on unless it was turned off.
    readonly property bool matchFrameRate: settings.matchFrameRate !== "false"

    Column {
        id: header
        x: 64
        y: 48
        width: parent.width - 128
        spacing: 8

        KxText {
            text: "Cài đặt"
            font.family: textStyle.family
            font.pixelSize: 36
            font.weight: Font.ExtraBold
            color: KxTheme.textPrimary
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        KxText {
            width: parent.width
            text: "Dùng ◀ ▶ để đổi giá trị, thay đổi được lưu ngay"
            font.family: textStyle.family
            font.pixelSize: 18
            color: KxTheme.textMuted
            wrapMode: Text.Wrap
        }
    }

    Flickable {
        id: list

        anchors { top: header.bottom; topMargin: 32; left: parent.left; right: parent.right; bottom: parent.bottom }
        contentHeight: rows.implicitHeight + 48
        clip: true

        Column {
            id: rows
            x: 64
            y: 8
            width: list.width - 128
            spacing: 12

            TvValueRow {
                objectName: "tv-setting-audio"
                width: parent.width
                autofocus: true
                focus: true
                label: "Âm thanh ưu tiên"
                value: root.labelOf("preferredAudio")
                hint: "Chọn sẵn khi mở tập"
                previousAction: () => root.step("preferredAudio", -1)
                nextAction: () => root.step("preferredAudio", 1)
            }
            TvValueRow {
                objectName: "tv-setting-quality"
                width: parent.width
                label: "Chất lượng mặc định"
                value: root.labelOf("defaultQuality")
                hint: "Máy không phát được thì tự hạ"
                previousAction: () => root.step("defaultQuality", -1)
                nextAction: () => root.step("defaultQuality", 1)
            }
            Repeater {
                model: [
                    { key: "autoplay", setting: "autoplayNext", label: "Tự phát tập tiếp theo", hint: "" },
                    { key: "skip-intro", setting: "skipIntro", label: "Bỏ qua đoạn mở đầu", hint: "" }
                ]

                TvValueRow {
                    required property var modelData

                    objectName: "tv-setting-" + modelData.key
                    width: rows.width
                    label: modelData.label
                    value: root.onOff(root.settings[modelData.setting])
                    previousAction: nextAction
                    nextAction: () => root.store(modelData.setting, !root.settings[modelData.setting])
                }
            }
            TvValueRow {
                objectName: "tv-setting-framerate"
                width: parent.width
                label: "Đổi tần số quét theo phim"
                value: root.onOff(root.matchFrameRate)
                hint: "Khớp tốc độ làm tươi của TV với phim"
                previousAction: nextAction
                nextAction: () => root.store("matchFrameRate", root.matchFrameRate ? "false" : "true")
            }
            TvValueRow {
                objectName: "tv-setting-metered"
                width: parent.width
                label: "Cảnh báo mạng tính phí"
                value: root.onOff(root.settings.meteredWarning)
                hint: "Nhắc khi xem bằng mạng di động"
                previousAction: nextAction
                nextAction: () => root.store("meteredWarning", !root.settings.meteredWarning)
            }
        }
    }
}
