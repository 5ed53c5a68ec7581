pragma Singleton
import QtQml

// What the story and free catalogue pages share beyond their views:
//
//     StoryPieces.freeHdBack(router, "/truyen")
//     StoryPieces.showStoryPartPicker(page, currentChapter, story.parts).then(part => { if (part) ... })
//     StoryPieces.showStoryChapterPicker(page, n, slug, total).then(chapter => { if (chapter) ... })
//     SettingsOptions.showSettingsOptions(row, "Giọng đọc truyện ưu tiên", StoryPieces.preferredVoiceOptions(voices),
//                                         StoryPieces.preferredVoiceCurrent(voices, preferred))
//
// It imports nothing of its own module (a singleton that did would load the module's views with it).
QtObject {
    // The preferred-voice picker's options for StoryVoice values: the default voice ("") first, then each voice.
    function preferredVoiceOptions(voices) {
        return [{ value: "", label: "Mặc định", hint: "Dùng giọng mặc định của từng truyện" }]
            .concat(voices.map(voice => ({ value: voice.key, label: voice.label })))
    }

    // The option marked as current: the stored voice when some voice has that key, else the default.
    function preferredVoiceCurrent(voices, preferred) {
        return voices.some(voice => voice.key === preferred) ? preferred : ""
    }

    // Pops when the router can, else goes to the fallback (a page opened straight from its address).
    function freeHdBack(router, fallback) {
        if (!router)
            return
        if (router.canPop)
            router.pop()
        else
            router.go(fallback)
    }

    // Completes with the chosen StoryPart, or undefined when the sheet is dismissed.
    function showStoryPartPicker(context, currentChapter, parts) {
        const component = Qt.createComponent("qrc:/qt/qml/Tavirelo/StoryPartPickerSheet.qml")
        if (component.status !== Component.Ready)
            return Promise.reject(new Error(component.errorString()))
        const sheet = component.createObject(context, { parts: parts, current: currentChapter ?? null })
        return new Promise(resolve => {
            sheet.answered.connect(resolve)
            sheet.open()
        })
    }

    // Completes with the chosen chapter number, or undefined when the list is dismissed. total: the story's
    // chapter count, or null.
    function showStoryChapterPicker(context, n, slug, total) {
        const component = Qt.createComponent("qrc:/qt/qml/Tavirelo/StoryChapterPicker.qml")
        if (component.status !== Component.Ready)
            return Promise.reject(new Error(component.errorString()))
        const picker = component.createObject(context, { n: n, slug: slug, total: total ?? null })
        return new Promise(resolve => {
            picker.answered.connect(resolve)
            picker.open()
        })
    }
}
