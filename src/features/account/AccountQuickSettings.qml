import QtQuick
import Tavirelo

// The account page's quick settings: the preferred audio, subtitles on or off, the preferred story voice
// and the app's version. A change that fails shows its notice in a snack bar.
SettingsCard {
    id: root

    readonly property var settings: settingsWatch.hasValue ? settingsWatch.value : ({})
    property var life: ({ alive: true })

    Component.onDestruction: life.alive = false

    Watch { id: settingsWatch; provider: "appSettingsValueProvider" }

    function report(change) {
        const life = root.life
        return new Promise(resolve => change.then(notice => {
            if (life.alive && notice !== "")
                KxDialogs.showSnackBar(root, notice)
            resolve(notice)
        }))
    }

    SettingsValueRow {
        id: audioRow
        objectName: "setting-preferredAudio"
        label: "Âm thanh ưu tiên"
        minHeight: 52
        value: {
            const choice = SettingsActions.choices("preferredAudio").find(option => option.value === root.settings.preferredAudio)
            return choice ? choice.label : ""
        }
        tapAction: () => SettingsOptions.showSettingsOptions(audioRow, audioRow.label, SettingsActions.choices("preferredAudio"),
                                                             root.settings.preferredAudio).then(value => {
            if (value !== undefined && root.life.alive)
                root.report(SettingsActions.set(root, "preferredAudio", value))
        })
    }
    SettingsToggleRow {
        objectName: "setting-subtitlesShown"
        label: "Bật phụ đề khi xem"
        minHeight: 52
        // The default style, whose subtitles are on, while the stored one loads.
        value: subtitleWatch.hasValue ? subtitleWatch.value.show : true
        changeAction: next => root.report(SettingsActions.setSubtitlesShown(root, next))

        Watch { id: subtitleWatch; provider: "subtitleStyleProvider" }
    }
    StoryVoiceSettingsRow {
        onNoticeRequested: notice => KxDialogs.showSnackBar(root, notice)
    }
    SettingsRow {
        objectName: "setting-app-version"
        label: "Phiên bản app"
        minHeight: 52
        trailing: KxText {
            text: versionWatch.hasValue ? versionWatch.value : ""
            color: KxTheme.textMuted
            font.pixelSize: 13
        }

        Watch { id: versionWatch; provider: "appVersionLabelProvider" }
    }
}
