pragma Singleton
import QtQml

// What the story and free catalogue pages share beyond their views:
//
//     StoryPieces.freeHdBack(router, "/truyen")
//     StoryPieces.tvStoryText(12).size === 16
//     StoryPieces.cycleValue([0.75, 1.0, 1.25], 1.25, 1) === 0.75
//     StoryPieces.showStoryPartPicker(page, currentChapter, story.parts).then(part => { if (part) ... })
//     StoryPieces.showStoryChapterPicker(page, n, slug, total, KxLayout.layout).then(chapter => { if (chapter) ... })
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

    // The text style of the TV story views: sizes below 16 are raised to 16 (a size that is not a number
    // passes unchanged); light text of weight 400 and no line height unless given.
    function tvStoryText(size, color, height, weight) {
        return {
            family: "BeVietnamPro",
            size: typeof size === "number" && !isNaN(size) && size < 16 ? 16 : size,
            color: color ?? "#fff4f2ed",
            lineHeight: height ?? null,
            weight: weight ?? 400
        }
    }

    // The value `step` places after `current` in `values`, wrapping round; the first value when `current`
    // is not one of them.
    function cycleValue(values, current, step) {
        const i = values.indexOf(current)
        if (i < 0)
            return values[0]
        const n = values.length
        return values[(((i + step) % n) + n) % n]
    }

    // The remote's activation keys: Select, Enter and numpad Enter (Space is not one of them).
    function isTvSelectKey(key) {
        return key === Qt.Key_Select || key === Qt.Key_Return || key === Qt.Key_Enter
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
    // chapter count, or null; layout: KxLayout.layout (the TV layout has a list of its own).
    function showStoryChapterPicker(context, n, slug, total, layout) {
        const view = layout === "tv" ? "TvStoryChapterPicker.qml" : "StoryChapterPicker.qml"
        const component = Qt.createComponent("qrc:/qt/qml/Tavirelo/" + view)
        if (component.status !== Component.Ready)
            return Promise.reject(new Error(component.errorString()))
        const picker = component.createObject(context, { n: n, slug: slug, total: total ?? null })
        return new Promise(resolve => {
            picker.answered.connect(resolve)
            picker.open()
        })
    }
}
