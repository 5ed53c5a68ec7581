import QtQuick
import QtQuick.Templates as T
import Tavirelo

// The standard button in the theme: a filled gold button, or a gold text button when flat.
T.Button {
    id: control

    readonly property var interaction: ({ disabled: !enabled, hovered: hovered, focused: visualFocus })
    readonly property color foreground: flat ? KxTheme.textButtonForeground(interaction)
                                             : KxTheme.filledButtonForeground(interaction)
    readonly property var side: KxTheme.buttonSide(interaction)

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: flat ? 10 : 20
    rightPadding: flat ? 10 : 20
    topPadding: 0
    bottomPadding: 0
    spacing: 8
    hoverEnabled: true
    font: flat ? KxTextStyles.link.font : KxTextStyles.button.font
    icon.width: 18
    icon.height: 18
    icon.color: foreground

    contentItem: IconTextLabel {
        spacing: control.spacing
        mirrored: control.mirrored
        display: control.display
        icon: control.icon
        text: control.text
        font: control.font
        color: control.foreground
    }

    background: Rectangle {
        implicitWidth: control.flat ? 44 : 64
        implicitHeight: control.flat ? 36 : 44
        radius: KxTheme.radius
        color: control.flat ? KxTheme.transparent : KxTheme.filledButtonBackground(control.interaction)
        border.width: control.side.width
        border.color: control.side.color
    }
}
