import QtQuick
import Tavirelo

// A labelled value that cannot be edited: the label, then a 48-pixel box with the value as selectable text
// on one line ("—" when empty). One read-only item to assistive technology.
Column {
    id: root

    property string label
    property string value

    spacing: 6
    Accessible.role: Accessible.EditableText
    Accessible.readOnly: true
    Accessible.name: label
    Accessible.description: value

    KxText {
        text: root.label
        textStyle: KxTextStyles.inputLabel
        Accessible.ignored: true
    }
    Rectangle {
        width: root.width
        height: 48
        radius: 12
        color: KxTheme.surface

        TextEdit {
            objectName: "read-only-value"
            anchors { left: parent.left; right: parent.right; leftMargin: 14; rightMargin: 14; verticalCenter: parent.verticalCenter }
            textFormat: TextEdit.PlainText
            text: root.value !== "" ? root.value : "—"
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.NoWrap
            clip: true
            color: KxTheme.textMuted
            selectionColor: KxTheme.goldFill
            font.family: KxTextStyles.input.family
            font.pixelSize: 15
            Accessible.ignored: true
        }
    }
}
