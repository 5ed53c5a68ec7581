import QtQuick
import QtQuick.Templates as T
import Tavirelo

// Drawers; from the bottom edge they are the bottom sheets: top corners of radius 24, a 1 px border,
// no drag handle, over the sheet barrier. The barrier darkens the whole window and takes every tap outside
// the drawer, also beside a sheet narrower than the window.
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

    // The template gives a bottom (or top) drawer's barrier only the drawer's own column, and lets the taps
    // beside it through to the page: the fill and the area that takes taps reach over the whole overlay.
    T.Overlay.modal: Item {
        containmentMask: cover

        Rectangle {
            id: cover
            x: -parent.x
            y: -parent.y
            width: parent.parent ? parent.parent.width : 0
            height: parent.parent ? parent.parent.height : 0
            color: KxTheme.scrimSheet
        }
    }
    T.Overlay.modeless: Rectangle { color: KxTheme.transparent }
}
