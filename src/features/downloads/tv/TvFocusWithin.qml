import QtQuick
import Tavirelo

// Shows the gold ring around its content while any item inside has focus. It takes no focus itself and is
// not a stop of focus traversal.
FocusScope {
    id: root

    property real radius: 14

    activeFocusOnTab: false

    KxFocusRing {
        visible: root.activeFocus
        contentRadius: root.radius
        ringWidth: 4
        gap: 3
    }
}
