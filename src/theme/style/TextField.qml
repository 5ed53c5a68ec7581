import QtQuick
import QtQuick.Templates as T
import Tavirelo

// A filled input: the surface colour, radius 12 with a 1 px border that turns gold with focus, the
// hint in the hint style, a gold cursor and selection.
T.TextField {
    id: control

    implicitWidth: implicitBackgroundWidth + leftInset + rightInset || Math.max(contentWidth, placeholder.implicitWidth) + leftPadding + rightPadding
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, contentHeight + topPadding + bottomPadding,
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
    verticalAlignment: TextInput.AlignVCenter
    cursorDelegate: InputCursor { input: control }

    Text {
        id: placeholder
        x: control.leftPadding
        y: control.topPadding
        width: control.width - (control.leftPadding + control.rightPadding)
        height: control.height - (control.topPadding + control.bottomPadding)
        text: control.placeholderText
        textFormat: Text.PlainText
        font: KxTextStyles.inputHint.font
        color: control.placeholderTextColor
        verticalAlignment: control.verticalAlignment
        elide: Text.ElideRight
        visible: !control.length && !control.preeditText
    }

    background: InputBackground { input: control }
}
