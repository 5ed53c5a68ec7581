import QtQuick
import QtQuick.Templates as T
import Tavirelo

// One open TV account dialog (TvAccount.showDialog): a card 720 wide over the TV scrim with the heading,
// the text and a row of buttons, the first focused; the focus cannot leave it. `answered` comes exactly
// once, after the focus went back to where it was, with the chosen button's value or null; then the dialog
// removes itself.
Item {
    id: root

    property string title
    property string text
    // [{ key, label, value }]
    property var buttons: []
    property bool done: false
    // The chosen button's value, null until one is chosen.
    property var chosen: null

    signal answered(var value)

    // Where the focus goes back to when the dialog closes.
    property Item returnFocus: null

    function open() {
        returnFocus = Window.window ? Window.window.activeFocusItem : null
        popup.open()
    }

    function finish(value) {
        if (done)
            return
        done = true
        answered(value)
    }

    Component.onDestruction: finish(null)

    T.Popup {
        id: popup

        parent: T.Overlay.overlay
        x: 0
        y: 0
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        modal: true
        dim: true
        focus: true
        padding: 0
        closePolicy: T.Popup.CloseOnEscape
        T.Overlay.modal: Rectangle { color: KxTheme.scrimTv }
        background: Item {}
        onOpened: buttonRepeater.itemAt(0).forceActiveFocus()
        // The answer comes once the focus is back where it was.
        onClosed: {
            if (root.returnFocus)
                root.returnFocus.forceActiveFocus()
            root.finish(root.chosen)
            root.destroy()
        }

        contentItem: KxFocusKeeper {
            objectName: "tv-account-dialog"

            Keys.onBackPressed: popup.close()
            Keys.onLeftPressed: event => { KxFocus.stepFocusWithin(buttonRow, false); event.accepted = true }
            Keys.onRightPressed: event => { KxFocus.stepFocusWithin(buttonRow, true); event.accepted = true }

            Rectangle {
                objectName: "tv-account-dialog-card"
                anchors.centerIn: parent
                width: 720
                height: column.implicitHeight + 2 * 36
                // Shrunk, never grown, to fit the screen.
                scale: Math.min(1, (parent.width - 32) / width, (parent.height - 32) / height)
                radius: 24
                color: KxTheme.surface
                border.width: 1
                border.color: KxTheme.border
                Accessible.role: Accessible.Dialog
                Accessible.name: root.title

                Column {
                    id: column

                    x: 40
                    y: 36
                    width: parent.width - 80
                    spacing: 14

                    KxText {
                        objectName: "tv-account-dialog-title"
                        width: parent.width
                        text: root.title
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                        textStyle: KxTextStyle { weight: 900; size: 28; color: KxTheme.textPrimary }
                    }
                    KxText {
                        objectName: "tv-account-dialog-text"
                        visible: root.text !== ""
                        width: parent.width
                        text: root.text
                        wrapMode: Text.Wrap
                        textStyle: KxTextStyle { size: 17; color: KxTheme.textMuted; lineHeight: 1.55 }
                    }
                    Item { width: 1; height: 4 }
                    Flow {
                        id: buttonRow

                        width: parent.width
                        spacing: 14

                        Repeater {
                            id: buttonRepeater

                            model: root.buttons

                            KxTvButton {
                                required property var modelData

                                objectName: modelData.key
                                label: modelData.label
                                action: () => {
                                    root.chosen = modelData.value
                                    popup.close()
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
