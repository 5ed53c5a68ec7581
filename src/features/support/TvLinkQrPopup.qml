import QtQuick
import QtQuick.Templates as T
import Tavirelo

// TvLinkQrDialog as a modal popup over the TV scrim, 24 in from the window's edges; it removes itself once
// closed.
T.Popup {
    id: popup

    required property string title
    required property string url
    property alias qrLabel: dialog.qrLabel
    property alias hint: dialog.hint
    property alias shownLink: dialog.shownLink
    property alias keyPrefix: dialog.keyPrefix

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    dim: true
    focus: true
    margins: 24
    padding: 0
    implicitWidth: contentWidth
    implicitHeight: contentHeight
    closePolicy: T.Popup.CloseOnEscape
    background: null
    T.Overlay.modal: Rectangle { color: KxTheme.scrimTv }
    onClosed: destroy()

    contentItem: TvLinkQrDialog {
        id: dialog
        title: popup.title
        url: popup.url
        closeAction: () => popup.close()
    }
}
