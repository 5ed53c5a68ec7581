import QtQuick

// Where a frame shows a view it was given (the page stack): the view is moved in and fills the slot.
Item {
    id: slot

    property Item content: null

    function place() {
        if (!content)
            return
        content.parent = slot
        content.anchors.fill = slot
        content.visible = true
    }

    onContentChanged: place()
    Component.onCompleted: place()
}
