import QtQuick
import Tavirelo

// The switch that turns subtitles on or off when watching: it writes only the show flag of the stored
// subtitle style and shows the default style's (on) while the stored one loads. A change that could not be
// stored asks for its notice while the row is shown. Shared by the settings page and the account page.
SettingsToggleRow {
    id: root

    signal noticeRequested(string notice)

    property var life: ({ alive: true })

    Component.onDestruction: life.alive = false

    objectName: "setting-subtitlesShown"
    label: "Bật phụ đề khi xem"
    value: subtitleWatch.hasValue ? subtitleWatch.value.show : true
    changeAction: next => {
        const life = root.life
        SettingsActions.setSubtitlesShown(root, next).then(notice => {
            if (life.alive && notice !== "")
                root.noticeRequested(notice)
        })
    }

    Watch { id: subtitleWatch; provider: "subtitleStyleProvider" }
}
