import QtQuick
import Tavirelo

// The gold text cursor of the standard inputs, hidden while text is selected.
Rectangle {
    required property Item input

    width: 2
    color: KxTheme.cursor
    visible: input.activeFocus && input.selectionStart === input.selectionEnd
}
