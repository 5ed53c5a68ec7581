import QtQuick
import QtQuick.Templates as T
import Tavirelo

// The donation page's modal dialog frame: centred over the window, a dimmed barrier, closed by Escape,
// Back or a tap outside.
T.Popup {
    id: root

    default property alias content: holder.data
    property real maxWidth: 420

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    dim: true
    focus: true
    padding: 20
    width: Math.min(maxWidth, parent ? parent.width - 32 : maxWidth)
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    T.Overlay.modal: Rectangle { color: KxTheme.scrimDialog }

    background: Rectangle {
        radius: KxTheme.dialogRadius
        color: KxTheme.surface
        border.width: 1
        border.color: KxTheme.goldBorder
    }
    contentItem: Item {
        id: holder

        implicitHeight: childrenRect.height
        Keys.onBackPressed: root.close()
    }
}
