import QtQuick
import QtQuick.Templates as T
import Tavirelo

// The announcement's detail dialog as a modal popup over the barrier, centred in the window; it removes
// itself once closed.
T.Popup {
    id: popup

    required property var announcement

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    dim: true
    focus: true
    margins: 24
    padding: 0
    implicitWidth: contentWidth
    implicitHeight: contentHeight
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    background: null
    T.Overlay.modal: Rectangle { color: KxTheme.scrimTv }
    onClosed: destroy()

    contentItem: AnnouncementDetailDialog {
        announcement: popup.announcement
        maxHeight: popup.parent ? popup.parent.height - 48 : 600
        closeAction: () => popup.close()
    }
}
