import QtQuick
import QtQuick.Templates as T
import Tavirelo

// A multi-line filled input, drawn as the text field.
T.TextArea {
    id: control

    implicitWidth: Math.max(contentWidth + leftPadding + rightPadding, implicitBackgroundWidth + leftInset + rightInset,
                            placeholder.implicitWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(contentHeight + topPadding + bottomPadding, implicitBackgroundHeight + topInset + bottomInset,
                             placeholder.implicitHeight + topPadding + bottomPadding)
    leftPadding: 14
    rightPadding: 14
    topPadding: 15
    bottomPadding: 15
    font: KxTextStyles.input.font
    color: enabled ? KxTextStyles.input.color : KxTheme.textFaint
    selectionColor: KxTheme.selection
    selectedTextColor: KxTheme.textPrimary
    placeholderTextColor: KxTextStyles.inputHint.color
    cursorDelegate: InputCursor { input: control }

    Text {
        id: placeholder
        x: control.leftPadding
        y: control.topPadding
        width: control.width - (control.leftPadding + control.rightPadding)
        text: control.placeholderText
        textFormat: Text.PlainText
        font: KxTextStyles.inputHint.font
        color: control.placeholderTextColor
        wrapMode: Text.WordWrap
        visible: !control.length && !control.preeditText
    }

    background: InputBackground { input: control }
}
