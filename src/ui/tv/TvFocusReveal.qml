import QtQuick
import QtQuick.Window

// Keeps the focused item of a TV view's scroll in sight: when focus moves to an item inside `flickable`'s
// content, or the content is laid out anew, the scroll moves just enough to show it with a little room
// around it.
QtObject {
    id: root

    required property Flickable flickable

    function reveal(item) {
        const content = flickable.contentItem
        let ancestor = item
        while (ancestor && ancestor !== content)
            ancestor = ancestor.parent
        if (!ancestor)
            return
        const top = item.mapToItem(content, 0, 0).y - 24
        const bottom = top + item.height + 48
        if (top < flickable.contentY)
            flickable.contentY = Math.max(0, top)
        else if (bottom > flickable.contentY + flickable.height)
            flickable.contentY = Math.max(0, Math.min(flickable.contentHeight - flickable.height, bottom - flickable.height))
    }

    function revealFocus() {
        const window = flickable.Window.window
        if (window && window.activeFocusItem)
            reveal(window.activeFocusItem)
    }

    // Also the focus given while the view was made.
    Component.onCompleted: Qt.callLater(revealFocus)

    readonly property Connections follower: Connections {
        target: root.flickable.Window.window
        function onActiveFocusItemChanged() { root.revealFocus() }
    }
    readonly property Connections layout: Connections {
        target: root.flickable
        function onContentHeightChanged() { root.revealFocus() }
    }
}
