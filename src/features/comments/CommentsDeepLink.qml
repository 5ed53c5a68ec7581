import QtQuick

// Hands a page's link target (a thread to open, a comment to highlight) to the title's comments once, a
// moment after it is made; the comments apply it as their pages arrive.
QtObject {
    id: root

    required property QtObject list
    property var thread: null
    property var highlight: null
    property bool alive: true

    Component.onCompleted: {
        if (!thread && !highlight)
            return
        Qt.callLater(() => {
            if (root && root.alive)
                root.list.openThreadWhenLoaded(root.thread || "", root.highlight || "")
        })
    }
    Component.onDestruction: alive = false
}
