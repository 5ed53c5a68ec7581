import QtQuick
import QtQuick.Templates as T
import Tavirelo

// One open TV text entry (TvTextEntry.show): the title, the text typed so far, then suggestion chips,
// insert keys, the character keys, the action row and the confirm and cancel buttons, each a group of its
// own that the remote's arrows walk. A keyboard plugged into the TV types too. `answered` comes exactly
// once, after the focus went back to where it was: with the text on the confirm button, with null when the
// entry closes otherwise or its place goes away; then the dialog removes itself. Lengths count code points; a text given longer than the maximum
// stays whole, and typing waits until it is shorter.
Item {
    id: root

    property string text
    property int maximumLength: 200
    property string title
    property string confirmLabel: "Lưu"
    property var suggestions: []
    property var inserts: []
    property bool secret: false
    property bool shift: false
    property bool reveal: false
    property bool done: false
    // The text to answer with: set by the confirm button, null otherwise.
    property var chosen: null

    readonly property int length: TvTextEntry.codePoints(text).length
    readonly property bool full: length >= maximumLength
    // Ten keys a line: the letters, the digits, then the symbols a name or a password needs.
    readonly property var keySet: ("abcdefghijklmnopqrstuvwxyz0123456789"
                                   + (secret ? "-_.@!#$%^&*()+=?,:;/~'\"[]{}<>|\\`" : "-_.@")).split("")

    signal answered(var text)

    // Where the focus goes back to when the dialog closes.
    property Item returnFocus: null

    function open() {
        returnFocus = Window.window ? Window.window.activeFocusItem : null
        popup.open()
    }

    function finish(answer) {
        if (done)
            return
        done = true
        answered(answer)
    }

    function type(character) {
        if (full)
            return
        text += shift ? character.toUpperCase() : character
        shift = false
    }

    function insert(piece) {
        const room = maximumLength - length
        if (room > 0)
            text += TvTextEntry.codePoints(piece).slice(0, room).join("")
    }

    // No leading or double spaces in a plain field; a secret takes any.
    function space() {
        if (full || (!secret && (text === "" || text.endsWith(" "))))
            return
        text += " "
    }

    function backspace() {
        if (text !== "")
            text = TvTextEntry.codePoints(text).slice(0, -1).join("")
    }

    function typeHardware(character) {
        if (!full)
            text += character
    }

    // Up and down: the nearest key of the next line, in this group or the next one shown.
    function moveVertically(step) {
        const from = Window.window ? Window.window.activeFocusItem : null
        if (!from)
            return false
        const groups = [suggestionGroup, insertGroup, keyGroup, actionGroup, buttonGroup].filter(group => group.visible)
        const at = groups.findIndex(group => KxFocus.focusIsWithin(group))
        if (at < 0)
            return false
        const origin = from.mapToItem(panel, 0, 0, from.width, from.height)
        const centre = origin.x + origin.width / 2
        for (let g = at; g >= 0 && g < groups.length; g += step) {
            const boxes = focusablesIn(groups[g]).map(item => ({ item: item, box: item.mapToItem(panel, 0, 0, item.width, item.height) }))
                .filter(entry => g !== at || (step > 0 ? entry.box.y > origin.y + 1 : entry.box.y < origin.y - 1))
            if (boxes.length === 0)
                continue
            const lineY = step > 0 ? Math.min(...boxes.map(entry => entry.box.y)) : Math.max(...boxes.map(entry => entry.box.y))
            const line = boxes.filter(entry => Math.abs(entry.box.y - lineY) < 1)
            const distance = entry => Math.abs(entry.box.x + entry.box.width / 2 - centre)
            line.sort((a, b) => distance(a) - distance(b))
            line[0].item.forceActiveFocus(Qt.TabFocusReason)
            return true
        }
        return false
    }

    function focusablesIn(item) {
        let found = []
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (!child.visible || !child.enabled)
                continue
            if (typeof child.activate === "function")
                found.push(child)
            else
                found = found.concat(focusablesIn(child))
        }
        return found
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
        onOpened: (root.suggestions.length > 0 ? suggestionRepeater.itemAt(0) : keyRepeater.itemAt(0)).forceActiveFocus()
        // The answer comes once the focus is back where it was.
        onClosed: {
            if (root.returnFocus)
                root.returnFocus.forceActiveFocus()
            root.finish(root.chosen)
            root.destroy()
        }

        contentItem: KxFocusKeeper {
            id: content

            objectName: "tv-text-entry"

            Keys.onPressed: event => {
                const typed = TvKeys.hardwareChar(event, root.secret)
                if (typed !== "")
                    root.typeHardware(typed)
                else if (TvKeys.hardwareBackspace(event))
                    root.backspace()
                else if (event.key === Qt.Key_Up || event.key === Qt.Key_Down)
                    root.moveVertically(event.key === Qt.Key_Down ? 1 : -1)
                else if (event.key === Qt.Key_Left || event.key === Qt.Key_Right) {
                    const group = [suggestionGroup, insertGroup, keyGroup, actionGroup, buttonGroup]
                        .find(group => KxFocus.focusIsWithin(group))
                    if (group)
                        KxFocus.stepFocusWithin(group, event.key === Qt.Key_Right)
                } else if (event.key === Qt.Key_Back)
                    popup.close()
                else
                    return
                event.accepted = true
            }

            Rectangle {
                id: panel

                objectName: "tv-text-entry-panel"
                anchors.centerIn: parent
                width: 592 + 2 * 32
                height: column.implicitHeight + 2 * 28
                // Shrunk, never grown, to fit the screen.
                scale: Math.min(1, (parent.width - 32) / width, (parent.height - 32) / height)
                radius: 24
                color: KxTheme.surface
                border.width: 1
                border.color: KxTheme.border

                Column {
                    id: column

                    x: 32
                    y: 28
                    width: 592
                    spacing: 14

                    KxText {
                        width: parent.width
                        text: root.title
                        elide: Text.ElideRight
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                        textStyle: KxTextStyle { weight: 900; size: 24; color: KxTheme.textPrimary }
                    }
                    Rectangle {
                        width: parent.width
                        height: 54
                        radius: 12
                        color: KxTheme.background
                        border.width: 2
                        border.color: KxTheme.gold

                        KxText {
                            objectName: "tv-entry-text"
                            anchors { fill: parent; leftMargin: 16; rightMargin: 16 }
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideLeft
                            text: root.secret && !root.reveal ? TvTextEntry.masked(root.text) : root.text
                            textFormat: Text.PlainText
                            textStyle: KxTextStyle { size: 22; color: KxTheme.textPrimary }
                        }
                    }
                    Flow {
                        id: suggestionGroup

                        visible: root.suggestions.length > 0
                        width: parent.width
                        spacing: 8

                        Repeater {
                            id: suggestionRepeater

                            model: root.suggestions

                            TvEntryKey {
                                required property string modelData
                                required property int index

                                objectName: "tv-entry-suggest-" + index
                                implicitHeight: 44
                                implicitWidth: Math.min(592, chipText.advanceWidth + 36)
                                label: modelData
                                functionKey: true
                                action: () => root.text = modelData

                                TextMetrics { id: chipText; text: modelData; font { family: "BeVietnamPro"; pixelSize: 16; weight: Font.Bold } }
                            }
                        }
                    }
                    Flow {
                        id: insertGroup

                        visible: root.inserts.length > 0
                        width: parent.width
                        spacing: 8

                        Repeater {
                            model: root.inserts

                            TvEntryKey {
                                required property string modelData
                                required property int index

                                objectName: "tv-entry-insert-" + index
                                width: 192
                                label: modelData
                                functionKey: true
                                action: () => root.insert(modelData)
                            }
                        }
                    }
                    Flow {
                        id: keyGroup

                        width: parent.width
                        spacing: 8

                        Repeater {
                            id: keyRepeater

                            model: root.keySet

                            TvEntryKey {
                                required property string modelData

                                objectName: "tv-entry-key-" + modelData
                                width: 52
                                label: root.shift ? modelData.toUpperCase() : modelData
                                semanticLabel: TvTextEntry.keySemantic(label)
                                action: () => root.type(modelData)
                            }
                        }
                    }
                    Row {
                        id: actionGroup

                        // "Dấu cách" counts twice.
                        readonly property real unit: (width - spacing * (root.secret ? 4 : 3)) / (root.secret ? 6 : 5)

                        width: parent.width
                        spacing: 8

                        TvEntryKey {
                            objectName: "tv-entry-shift"
                            width: actionGroup.unit
                            label: "Aa"
                            functionKey: true
                            action: () => root.shift = !root.shift
                        }
                        TvEntryKey {
                            objectName: "tv-entry-reveal"
                            visible: root.secret
                            width: actionGroup.unit
                            label: root.reveal ? "Ẩn" : "Hiện"
                            functionKey: true
                            action: () => root.reveal = !root.reveal
                        }
                        TvEntryKey {
                            objectName: "tv-entry-space"
                            width: 2 * actionGroup.unit
                            label: "Dấu cách"
                            functionKey: true
                            action: () => root.space()
                        }
                        TvEntryKey {
                            objectName: "tv-entry-backspace"
                            width: actionGroup.unit
                            label: "Xóa"
                            functionKey: true
                            action: () => root.backspace()
                        }
                        TvEntryKey {
                            objectName: "tv-entry-clear"
                            width: actionGroup.unit
                            label: "Xóa hết"
                            functionKey: true
                            action: () => root.text = ""
                        }
                    }
                    Row {
                        id: buttonGroup

                        spacing: 12

                        KxTvButton {
                            objectName: "tv-entry-save"
                            label: root.confirmLabel
                            spaceActivates: false
                            action: () => {
                                root.chosen = root.text
                                popup.close()
                            }
                        }
                        KxTvButton {
                            objectName: "tv-entry-cancel"
                            label: "Hủy"
                            spaceActivates: false
                            action: () => popup.close()
                        }
                    }
                }
            }
        }
    }
}
