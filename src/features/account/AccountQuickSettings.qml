import QtQuick
import Tavirelo

// The account page's quick settings: the preferred audio, subtitles on or off, the preferred story voice
// and the app's version. A change that fails shows its notice in a snack bar.
SettingsCard {
    id: root

    AppSettingChoiceRow {
        setting: "preferredAudio"
        label: "Âm thanh ưu tiên"
        minHeight: 52
        onNoticeRequested: notice => KxDialogs.showSnackBar(root, notice)
    }
    SubtitlesShownSettingsRow {
        minHeight: 52
        onNoticeRequested: notice => KxDialogs.showSnackBar(root, notice)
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
