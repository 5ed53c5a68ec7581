pragma Singleton
import QtQml

// What the story and free catalogue pages share beyond their views:
//
//     StoryPieces.freeHdBack(router, "/truyen")
//     StoryPieces.showStoryPartPicker(page, currentChapter, story.parts).then(part => { if (part) ... })
QtObject {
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
        const sheet = component.createObject(context.Window.window ? context.Window.window.contentItem : context,
                                             { parts: parts, current: currentChapter ?? null })
        return new Promise(resolve => {
            sheet.answered.connect(resolve)
            sheet.open()
        })
    }
}
