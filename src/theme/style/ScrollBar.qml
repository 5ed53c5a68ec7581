import QtQuick
import QtQuick.Templates as T
import Tavirelo

// A 6 px thumb with radius 3 on a transparent track; stronger while hovered or dragged.
T.ScrollBar {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
    padding: 2
    hoverEnabled: true
    visible: policy !== T.ScrollBar.AlwaysOff
    minimumSize: orientation === Qt.Horizontal ? height / width : width / height

    contentItem: Rectangle {
        implicitWidth: KxTheme.scrollbarThickness
        implicitHeight: KxTheme.scrollbarThickness
        radius: KxTheme.scrollbarThickness / 2
        color: KxTheme.scrollbarThumb({ hovered: control.hovered, dragged: control.pressed })
        opacity: control.policy === T.ScrollBar.AlwaysOn || (control.active && control.size < 1.0) ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }
}
