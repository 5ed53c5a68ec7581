pragma Singleton
import QtQml
import Tavirelo

// The preferred narrator voice of the settings pages: its row's value and its picker.
//
//     value: StoryVoicePreference.label(preferred, voices)
//     StoryVoicePreference.pick(row, voices, preferred).then(value => { if (value !== undefined) store(value) })
//
// voices are StoryVoice values; preferred is "" when none is set. The picker completes with "" for the
// default voice, a voice key, or undefined when dismissed.
QtObject {
    function label(preferred, voices) {
        return StoryLogic.storyVoicePrefLabel(preferred, voices)
    }

    function pick(context, voices, preferred) {
        const options = [{ value: "", label: "Mặc định", hint: "Dùng giọng mặc định của từng truyện" }]
            .concat(voices.map(voice => ({ value: voice.key, label: voice.label })))
        const current = voices.some(voice => voice.key === preferred) ? preferred : ""
        return SettingsOptions.showSettingsOptions(context, "Giọng đọc truyện ưu tiên", options, current)
    }
}
