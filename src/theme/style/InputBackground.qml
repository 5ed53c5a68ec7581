import QtQuick
import Tavirelo

// The box of the standard inputs: the surface colour, radius 12 and a 1 px border by the input rule.
Rectangle {
    required property Item input

    implicitWidth: 200
    implicitHeight: 48
    radius: KxTheme.radius
    color: KxTheme.surface
    border.width: 1
    border.color: KxTheme.inputBorder({ disabled: !input.enabled, focused: input.activeFocus })
}
