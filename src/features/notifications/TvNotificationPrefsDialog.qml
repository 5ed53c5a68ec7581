import QtQuick
import QtQuick.Templates as T
import Tavirelo

// The TV preferences dialog over the TV barrier; focus cannot leave it. Back or "Đóng" closes it.
T.Popup {
    id: popup

    objectName: "tv-notification-prefs-dialog"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    dim: true
    focus: true
    padding: 0
    implicitWidth: contentWidth
    implicitHeight: contentHeight
    closePolicy: T.Popup.CloseOnEscape
    T.Overlay.modal: Rectangle { color: KxTheme.scrimTv }
    background: null
    onClosed: destroy()

    contentItem: KxFocusKeeper {
        implicitWidth: panel.implicitWidth
        implicitHeight: panel.implicitHeight

        TvNotificationPrefsPanel {
            id: panel

            closeAction: () => popup.close()
        }
    }
}
