import QtQuick
import QtQuick.Templates as T
import Tavirelo

// The app bar: the page background, no elevation.
T.ToolBar {
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, contentHeight + topPadding + bottomPadding)
    font: KxTextStyles.pageTitle.font

    background: Rectangle {
        implicitHeight: 56
        color: KxTheme.background
    }
}
