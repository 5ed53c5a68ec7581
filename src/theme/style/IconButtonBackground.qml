import QtQuick
import QtQuick.Templates as T
import Tavirelo

// The box of the standard icon buttons: an overlay while hovered or pressed, a gold side when focused.
Rectangle {
    required property T.AbstractButton button
    readonly property var side: KxTheme.buttonSide({ focused: button.visualFocus })

    implicitWidth: 44
    implicitHeight: 44
    color: button.down ? KxTheme.splashOverlay : button.hovered ? KxTheme.hoverOverlay : KxTheme.transparent
    border.width: side.width
    border.color: side.color
}
