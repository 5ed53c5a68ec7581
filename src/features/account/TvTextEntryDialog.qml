import QtQuick
import QtQuick.Templates as T
import Tavirelo

// One open TV text entry (TvTextEntry.show): the title, the text typed so far and an on-screen keyboard
// that the remote's arrows walk and OK presses. A keyboard plugged into the TV types too. `answered` comes
// exactly once: with the text on the confirm key, with null when the entry closes otherwise or its place
// goes away; then the dialog removes itself.
Item {
    id: root

    property string text
    property int maximumLength: 200
    property string title
    property string confirmLabel: "Lưu"
    property var inserts: []
    property bool secret: false
    property bool upper: false
    property bool done: false
    // The key under the remote's focus.
    property int row: 1
    property int column: 0

    signal answered(var text)

    readonly property var rows: {
        const letters = ["qwertyuiop", "asdfghjkl", "zxcvbnm"].map(line => line.split("").map(
            c => ({ label: upper ? c.toUpperCase() : c, insert: upper ? c.toUpperCase() : c })))
        const digits = "1234567890".split("").map(c => ({ label: c, insert: c }))
        const signs = ["@", ".", "-", "_"].map(c => ({ label: c, insert: c }))
        return [
            digits,
            letters[0],
            letters[1].concat([{ label: "-", insert: "-" }]),
            [{ label: "⇧", shift: true, wide: 1.4 }].concat(letters[2]).concat([{ label: ".", insert: "." }, { label: "_", insert: "_" }]),
            signs.slice(0, 1).concat(inserts.map(t => ({ label: t, insert: t, wide: 2.2 }))),
            [{ label: "Cách", insert: " ", wide: 3 }, { label: "Xóa", erase: true, wide: 2 },
             { label: confirmLabel, confirm: true, wide: 2.5 }]
        ]
    }

    function open() {
        popup.open()
    }

    function finish(answer) {
        if (done)
            return
        done = true
        answered(answer)
    }

    function add(piece) {
        text = (text + piece).slice(0, maximumLength)
    }

    function press(key) {
        if (key.shift)
            upper = !upper
        else if (key.erase)
            text = text.slice(0, Math.max(0, text.length - (text.length > 1 && text.codePointAt(text.length - 2) > 0xffff ? 2 : 1)))
        else if (key.confirm) {
            finish(text)
            popup.close()
        } else
            add(key.insert)
    }

    function move(rowStep, columnStep) {
        const nextRow = Math.max(0, Math.min(rows.length - 1, row + rowStep))
        const width = rows[nextRow].length
        row = nextRow
        column = rowStep !== 0 ? Math.min(column, width - 1) : Math.max(0, Math.min(width - 1, column + columnStep))
    }

    Component.onDestruction: finish(null)

    T.Popup {
        id: popup

        parent: T.Overlay.overlay
        anchors.centerIn: parent
        modal: true
        dim: true
        focus: true
        padding: 28
        implicitWidth: contentWidth + leftPadding + rightPadding
        implicitHeight: contentHeight + topPadding + bottomPadding
        closePolicy: T.Popup.CloseOnEscape
        T.Overlay.modal: Rectangle { color: KxTheme.scrimTv }
        onClosed: {
            root.finish(null)
            root.destroy()
        }

        background: Rectangle {
            radius: 24
            color: KxTheme.surface
            border.width: 1
            border.color: KxTheme.border
        }

        contentItem: FocusScope {
            objectName: "tv-text-entry"
            focus: true
            implicitWidth: 880
            implicitHeight: body.implicitHeight

            Keys.onPressed: event => {
                if (event.key === Qt.Key_Left) root.move(0, -1)
                else if (event.key === Qt.Key_Right) root.move(0, 1)
                else if (event.key === Qt.Key_Up) root.move(-1, 0)
                else if (event.key === Qt.Key_Down) root.move(1, 0)
                else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Select)
                    root.press(root.rows[root.row][root.column])
                else if (event.key === Qt.Key_Back) popup.close()
                else if (event.key === Qt.Key_Backspace) root.press({ erase: true })
                else if (event.text !== "" && event.text >= " ") root.add(event.text)
                else return
                event.accepted = true
            }

            Column {
                id: body
                width: parent.width
                spacing: 16

                KxText {
                    text: root.title
                    textStyle: KxTextStyle { weight: 800; size: 26 }
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Rectangle {
                    width: parent.width
                    height: 64
                    radius: 14
                    color: KxTheme.background
                    border.width: 2
                    border.color: KxTheme.gold

                    KxText {
                        objectName: "tv-text-entry-value"
                        anchors.fill: parent
                        anchors.leftMargin: 20
                        anchors.rightMargin: 20
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideLeft
                        text: root.secret ? TvTextEntry.masked(root.text) : root.text
                        textStyle: KxTextStyle { weight: 700; size: 24 }
                    }
                }
                Repeater {
                    model: root.rows.length
                    Row {
                        id: keyRow
                        required property int index
                        spacing: 8
                        Repeater {
                            model: root.rows[keyRow.index]
                            Rectangle {
                                id: key
                                required property int index
                                required property var modelData
                                readonly property bool current: root.row === keyRow.index && root.column === index
                                readonly property real units: modelData.wide || 1
                                width: 72 * units + 8 * (units - 1)
                                height: 52
                                radius: 12
                                color: current ? KxTheme.textPrimary : modelData.confirm ? KxTheme.goldFill : KxTheme.surfaceHigh
                                border.width: modelData.shift && root.upper ? 2 : 0
                                border.color: KxTheme.gold

                                KxText {
                                    anchors.centerIn: parent
                                    text: key.modelData.label
                                    textStyle: KxTextStyle {
                                        weight: 700
                                        size: 18
                                        color: key.current ? KxTheme.background : key.modelData.confirm ? KxTheme.gold : KxTheme.textPrimary
                                    }
                                }
                                MouseArea {
                                    anchors.fill: parent
                                    onClicked: {
                                        root.row = keyRow.index
                                        root.column = key.index
                                        root.press(key.modelData)
                                    }
                                }
                                Accessible.role: Accessible.Button
                                Accessible.name: modelData.label
                            }
                        }
                    }
                }
            }
        }
    }
}
