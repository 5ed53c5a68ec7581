import QtQuick
import Tavirelo

// The preferred story voice: the value row and its picker, shared by the settings page and the account
// page's quick settings. A change that could not be stored asks for its notice while the row is shown.
SettingsValueRow {
    id: root

    signal noticeRequested(string notice)

    readonly property var voices: voicesWatch.hasValue ? voicesWatch.value : []
    readonly property string preferred: preferredVoiceWatch.hasValue ? preferredVoiceWatch.value : ""
    property var life: ({ alive: true })

    Component.onDestruction: life.alive = false

    objectName: "setting-story-voice"
    label: "Giọng đọc truyện ưu tiên"
    value: StoryLogic.storyVoicePrefLabel(preferred, voices)
    tapAction: () => {
        SettingsOptions.showSettingsOptions(root, "Giọng đọc truyện ưu tiên",
                                            StoryPieces.preferredVoiceOptions(voices),
                                            StoryPieces.preferredVoiceCurrent(voices, preferred)).then(value => {
            const life = root.life
            if (value === undefined || !life.alive)
                return
            SettingsActions.setPreferredStoryVoice(root, value).then(notice => {
                if (!life.alive)
                    return
                if (notice !== "")
                    root.noticeRequested(notice)
                preferredVoiceWatch.invalidate()
            })
        })
    }

    Watch { id: voicesWatch; provider: "storyVoicesProvider" }
    Watch { id: preferredVoiceWatch; provider: "storyPreferredVoiceProvider" }
}
