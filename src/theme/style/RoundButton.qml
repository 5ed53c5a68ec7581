import QtQuick
import QtQuick.Templates as T
import Tavirelo

// A round standard button is an icon button in the theme.
T.RoundButton {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
    padding: 8
    hoverEnabled: true
    icon.width: KxTheme.iconSize
    icon.height: KxTheme.iconSize
    icon.color: KxTheme.iconButtonForeground({})

    contentItem: IconTextLabel {
        icon: control.icon
        text: control.text
        font: control.font
        display: control.display
        color: KxTheme.iconButtonForeground({})
    }

    background: IconButtonBackground {
        button: control
        radius: control.radius
    }
}
