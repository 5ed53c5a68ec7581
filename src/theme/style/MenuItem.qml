import QtQuick
import QtQuick.Templates as T
import Tavirelo

// One entry of a popup menu.
T.MenuItem {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
    padding: 10
    spacing: 10
    hoverEnabled: true
    font: KxTextStyles.itemTitle.font
    icon.width: 18
    icon.height: 18
    icon.color: enabled ? KxTheme.textPrimary : KxTheme.textFaint

    contentItem: IconTextLabel {
        alignment: Qt.AlignLeft
        spacing: control.spacing
        display: control.display
        icon: control.icon
        text: control.text
        font: control.font
        color: control.enabled ? KxTheme.textPrimary : KxTheme.textFaint
    }

    background: Rectangle {
        implicitWidth: 188
        implicitHeight: 40
        radius: 8
        color: control.down ? KxTheme.splashOverlay
                            : control.highlighted || control.hovered ? KxTheme.hoverOverlay : KxTheme.transparent
    }
}
