import QtQuick
import Tavirelo

// A labelled field of an account form in the form's style: the label above (not read out: the field carries
// it), the text field with its error under it. `password` obscures the text behind the show/hide toggle; the
// text field is named after the field with "-input". Disabling the field disables its text field.
Column {
    id: field

    property var style: AccountFormStyle.phone
    property string label
    property string hint
    property bool password: false
    property alias text: input.text
    property alias error: input.error
    property alias enterKeyType: input.enterKeyType
    property alias maximumLength: input.maximumLength

    signal changed(string value)
    signal submitted()

    function focusInput() {
        input.input.forceActiveFocus()
    }

    spacing: 6

    KxText {
        text: field.label
        textStyle: KxTextStyle { weight: field.style.labelWeight; size: field.style.labelSize; color: KxTheme.textMuted }
        Accessible.ignored: true
    }
    KxTextField {
        id: input
        objectName: field.objectName + "-input"
        width: field.width
        hint: field.hint
        semanticLabel: field.label
        password: field.password
        enterKeyType: Qt.EnterKeyNext
        minimumHeight: field.style.fieldHeight
        radius: field.style.fieldRadius
        onChanged: value => field.changed(value)
        onSubmitted: field.submitted()
    }
}
