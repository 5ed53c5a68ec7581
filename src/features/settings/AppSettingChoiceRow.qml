import QtQuick
import Tavirelo

// A value row bound to one app setting with a set of values: it shows the label of the value stored (empty
// until the settings load) and a tap opens the picker of the options, titled with the row's label; nothing
// changes when the picker is dismissed, and a change that could not be stored asks for its notice.
//
//     AppSettingChoiceRow { setting: "preferredAudio"; label: "Âm thanh ưu tiên"; onNoticeRequested: ... }
SettingsValueRow {
    id: root

    required property string setting
    // [{ value, label }] in order; by default the setting's own values.
    property var options: SettingsActions.choices(setting)

    signal noticeRequested(string notice)

    readonly property var current: settingsWatch.hasValue ? settingsWatch.value[setting] : undefined
    property var life: ({ alive: true })

    Watch { id: settingsWatch; provider: "appSettingsValueProvider" }

    Component.onDestruction: life.alive = false

    objectName: "setting-" + setting
    value: {
        const choice = options.find(option => option.value === current)
        return choice ? choice.label : ""
    }
    tapAction: () => {
        SettingsOptions.showSettingsOptions(root, root.label, root.options, root.current).then(value => {
            const life = root.life
            if (value === undefined || !life.alive)
                return
            SettingsActions.set(root, root.setting, value).then(notice => {
                if (life.alive && notice !== "")
                    root.noticeRequested(notice)
            })
        })
    }
}
