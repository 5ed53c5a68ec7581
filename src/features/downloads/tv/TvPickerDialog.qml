import QtQuick
import QtQuick.Templates as T
import Tavirelo

// A choice on the TV downloads page: a modal panel 620 wide over the dark scrim, with its title, notes (an
// amber one for a warning) and one option per line, the option marked `focus` focused first; up and down move
// between the options and the panel scrolls to the focused one. An option with an `action` runs it and stays
// open; any other closes the dialog with its `value`. `answered` comes once it has closed, with the value or
// undefined after Back; the dialog then removes itself.
T.Popup {
    id: root

    property string title
    // [{key, text, warn}]
    property var notes: []
    // [{key, label, focus, value} or {key, label, focus, action}]
    property var options: []
    property var chosen: undefined

    signal answered(var value)

    function press(option) {
        if (option.action) {
            option.action()
            return
        }
        chosen = option.value
        close()
    }
    function reveal(item) {
        // With the room of its focus ring.
        const top = item.mapToItem(scroller.contentItem, 0, 0).y - 8
        const bottom = top + item.height + 16
        if (top < scroller.contentY)
            scroller.contentY = Math.max(0, top)
        else if (bottom > scroller.contentY + scroller.height)
            scroller.contentY = Math.min(scroller.contentHeight - scroller.height, bottom - scroller.height)
    }

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: 620
    height: Math.min(scroller.contentHeight + 2 * padding, parent ? parent.height - 80 : scroller.contentHeight)
    padding: 32
    modal: true
    dim: true
    focus: true
    closePolicy: T.Popup.CloseOnEscape
    T.Overlay.modal: Rectangle { color: KxTheme.scrimTv }
    onOpened: {
        const index = Math.max(0, root.options.findIndex(option => option.focus === true))
        if (buttons.itemAt(index))
            buttons.itemAt(index).forceActiveFocus()
    }
    onClosed: {
        answered(chosen)
        destroy()
    }

    background: Rectangle {
        radius: 20
        color: KxTheme.surface
        border.width: 1
        border.color: KxTheme.border
    }
    contentItem: Flickable {
        id: scroller

        contentHeight: body.implicitHeight + 16
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Back) {
                root.close()
                event.accepted = true
            } else if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
                KxFocus.stepFocusWithin(body, event.key === Qt.Key_Down)
                event.accepted = true
            }
        }

        Column {
            id: body

            // Room for the focus ring of the options.
            x: 8
            y: 8
            width: scroller.width - 16
            spacing: 10

            DlText {
                width: parent.width
                text: root.title
                size: 24
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Repeater {
                model: root.notes

                DlText {
                    required property var modelData

                    objectName: modelData.key
                    width: parent.width
                    text: modelData.text
                    size: 15
                    color: modelData.warn ? KxTheme.gold : KxTheme.textSoft
                    wrapMode: Text.Wrap
                    lineHeightFactor: 1.3
                }
            }
            Item {
                width: 1
                height: 6
            }
            Repeater {
                id: buttons

                model: root.options

                TvOptionButton {
                    required property var modelData

                    objectName: modelData.key
                    width: parent.width
                    label: modelData.label
                    action: () => root.press(modelData)
                    onActiveFocusChanged: if (activeFocus) root.reveal(this)
                }
            }
        }

        Accessible.role: Accessible.Dialog
        Accessible.name: root.title
    }
}
