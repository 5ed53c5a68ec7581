import QtQuick
import QtQuick.Templates as T
import Tavirelo

// The application's text input: an optional label above, a filled rounded box at least `minimumHeight`
// high with an optional leading icon, at its end a visibility toggle (password fields) or a clear button
// (clearable fields holding text), and an error line below. `changed` follows every edit (and a clear,
// with ""), `submitted` the Enter or action key. `input` is the text input itself (focus, selection).
FocusScope {
    id: root

    property string label
    property string hint
    property alias text: field.text
    property string leadingIcon
    property bool password: false
    property string error
    // The on-screen keyboard's hints (keyboard type) and action key.
    property int inputMethodHints: Qt.ImhNone
    property int enterKeyType: Qt.EnterKeyDefault
    property bool autofocus: false
    property real minimumHeight: 48
    property real radius: 12
    // The input filter, if any.
    property alias validator: field.validator
    property alias maximumLength: field.maximumLength
    property color fillColor: KxTheme.surface
    // Used only when there is no visible label.
    property string semanticLabel
    property bool clearable: false
    // Whether a password is hidden; the toggle flips it.
    property bool hidden: true
    readonly property alias input: field

    readonly property bool hasError: error !== ""
    readonly property real fontSize: minimumHeight > 40 ? 15 : 14
    readonly property real verticalPadding: Math.max(4, Math.min(30, (minimumHeight - fontSize * 1.3) / 2))
    readonly property bool showsClear: clearable && !password && field.text !== ""

    signal changed(string text)
    signal submitted(string text)

    function clear() {
        field.clear()
        changed("")
    }

    implicitWidth: 240
    implicitHeight: column.implicitHeight
    Component.onCompleted: if (autofocus) field.forceActiveFocus()

    Column {
        id: column

        width: root.width
        spacing: 6

        KxText {
            objectName: "kx-field-label"
            visible: root.label !== ""
            width: parent.width
            text: root.label
            textStyle: KxTextStyles.inputLabel
            elide: Text.ElideRight
        }

        T.TextField {
            id: field

            objectName: "kx-field-input"
            width: parent.width
            implicitHeight: Math.max(root.minimumHeight, root.fontSize * 1.3 + 2 * root.verticalPadding)
            focus: true
            leftPadding: root.leadingIcon !== "" ? 44 : 14
            rightPadding: endButton.visible ? endButton.width + 8 : 14
            topPadding: root.verticalPadding
            bottomPadding: root.verticalPadding
            verticalAlignment: TextInput.AlignVCenter
            font.family: KxTextStyles.input.family
            font.weight: KxTextStyles.input.weight
            font.pixelSize: root.fontSize
            color: enabled ? KxTextStyles.input.color : KxTheme.textFaint
            selectionColor: KxTheme.selection
            selectedTextColor: KxTheme.textPrimary
            placeholderText: root.hint
            placeholderTextColor: KxTextStyles.inputHint.color
            echoMode: root.password && root.hidden ? TextInput.Password : TextInput.Normal
            passwordCharacter: "•"
            inputMethodHints: root.password
                              ? Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase | (root.hidden ? Qt.ImhHiddenText : 0)
                              : root.inputMethodHints
            EnterKey.type: root.enterKeyType
            cursorDelegate: Rectangle {
                width: 2
                color: KxTheme.cursor
                visible: field.activeFocus && field.selectionStart === field.selectionEnd
            }
            onTextEdited: root.changed(text)
            onAccepted: root.submitted(text)
            Accessible.name: root.label !== "" ? root.label : root.semanticLabel

            background: Rectangle {
                objectName: "kx-field-box"
                radius: root.radius
                color: root.fillColor
                border.width: 1
                border.color: KxTheme.inputBorder({ disabled: !field.enabled, focused: field.activeFocus, error: root.hasError })

                KxIcon {
                    visible: root.leadingIcon !== ""
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    svg: root.leadingIcon
                    size: 20
                    color: KxTheme.textMuted
                }
            }

            Text {
                x: field.leftPadding
                width: field.width - field.leftPadding - field.rightPadding
                height: field.height
                verticalAlignment: Text.AlignVCenter
                visible: !field.length && !field.preeditText
                text: field.placeholderText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: KxTextStyles.inputHint.family
                font.pixelSize: root.fontSize
                color: field.placeholderTextColor
                Accessible.ignored: true
            }

            KxIconButton {
                id: endButton

                objectName: root.password ? "kx-password-toggle" : "kx-clear-text"
                visible: root.password || root.showsClear
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                size: Math.min(40, field.height - 4)
                icon: root.password ? (root.hidden ? KxIcons.eye : KxIcons.eyeOff) : KxIcons.close
                iconSize: root.password ? 20 : 18
                color: KxTheme.textMuted
                label: root.password ? (root.hidden ? "Hiện mật khẩu" : "Ẩn mật khẩu") : "Xóa chữ"
                action: root.password ? (() => root.hidden = !root.hidden) : root.clear
            }
        }

        KxText {
            objectName: "kx-field-error"
            visible: root.hasError
            width: parent.width
            text: root.error
            textStyle: KxTextStyles.inputError
            wrapMode: Text.Wrap
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
    }
}
