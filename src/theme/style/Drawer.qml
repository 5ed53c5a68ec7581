import QtQuick
import QtQuick.Templates as T
import Tavirelo

// Drawers; from the bottom edge they are the bottom sheets: top corners of radius 24, a 1 px border,
// no drag handle, over the sheet barrier.
T.Drawer {
    id: control

    readonly property bool sheet: edge === Qt.BottomEdge

    parent: T.Overlay.overlay
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, contentHeight + topPadding + bottomPadding)
    topPadding: sheet ? 20 : 0

    enter: Transition { SmoothedAnimation { velocity: 5 } }
    exit: Transition { SmoothedAnimation { velocity: 5 } }

    background: Item {
        clip: true
        Rectangle {
            width: parent.width
            // Taller than the sheet so that only the top corners show as rounded.
            height: parent.height + (control.sheet ? KxTheme.sheetRadius : 0)
            radius: control.sheet ? KxTheme.sheetRadius : 0
            color: KxTheme.surface
            border.width: 1
            border.color: KxTheme.border
        }
    }

    T.Overlay.modal: Rectangle { color: KxTheme.scrimSheet }
    T.Overlay.modeless: Rectangle { color: KxTheme.transparent }
}
