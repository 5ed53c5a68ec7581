import QtQuick
import Tavirelo

// A switch row bound to one boolean app setting: it shows the setting (its default until the settings
// load) and stores every change; a change that could not be stored asks for its notice.
//
//     AppSettingToggleRow { setting: "autoplayNext"; label: "Tự phát tập tiếp theo"; onNoticeRequested: ... }
SettingsToggleRow {
    id: root

    required property string setting
    // Stores a change and resolves with its notice ("" when none).
    property var store: (view, name, next) => SettingsActions.set(view, name, next)

    signal noticeRequested(string notice)

    property var life: ({ alive: true })

    Watch { id: settingsWatch; provider: "appSettingsValueProvider" }

    Component.onDestruction: life.alive = false

    objectName: "setting-" + setting
    value: settingsWatch.hasValue && settingsWatch.value[setting] === true
    changeAction: next => {
        const life = root.life
        root.store(root, root.setting, next).then(notice => {
            if (life.alive && notice !== "")
                root.noticeRequested(notice)
        })
    }
}
