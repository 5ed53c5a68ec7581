import QtQuick
import QtQuick.Templates as T
import Tavirelo

// The notification preferences as a modal dialog at most 420 wide, centred in the window; closed by a tap
// outside or Escape, it removes itself.
T.Popup {
    id: popup

    objectName: "notification-prefs-dialog"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    dim: true
    focus: true
    padding: 20
    width: Math.min(420, (parent ? parent.width : 420) - 32)
    implicitHeight: contentHeight + topPadding + bottomPadding
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    T.Overlay.modal: Rectangle { color: KxTheme.scrimDialog }
    background: Rectangle { radius: KxTheme.dialogRadius; color: KxTheme.surface; border.color: KxTheme.border }
    onClosed: destroy()

    contentItem: NotificationPrefsPanel {}
}
