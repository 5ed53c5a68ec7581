import QtQuick
import QtQuick.Templates as T
import Tavirelo

// A gold linear progress indicator on the border colour.
T.ProgressBar {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)

    contentItem: Item {
        implicitWidth: 200
        implicitHeight: 4
        Rectangle {
            width: control.indeterminate ? parent.width / 3 : control.visualPosition * parent.width
            height: parent.height
            radius: 2
            color: KxTheme.gold
            NumberAnimation on x {
                running: control.indeterminate && control.visible
                from: -control.width / 3
                to: control.width
                duration: 1200
                loops: Animation.Infinite
            }
        }
    }

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 4
        radius: 2
        color: KxTheme.border
    }
}
