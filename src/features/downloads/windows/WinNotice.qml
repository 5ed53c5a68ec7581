import QtQuick
import QtQuick.Templates as T
import Tavirelo

// A notice of the Windows downloads page over a dark barrier: a card at most 560 wide with the title as a
// heading, the message, and "Đã hiểu", focused at once, which closes it. `result` stays null.
T.Popup {
    id: popup

    property string title
    property string message
    property var result: null

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: parent ? Math.min(560, parent.width - 48) : 560
    implicitHeight: body.implicitHeight + 48
    modal: true
    dim: true
    focus: true
    padding: 24
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    T.Overlay.modal: Rectangle { color: KxTheme.scrimDialog }
    background: Rectangle {
        radius: 16
        color: KxTheme.surface
        border.color: KxTheme.border
    }

    contentItem: FocusScope {
        focus: true
        implicitHeight: body.implicitHeight

        Column {
            id: body

            width: parent.width
            spacing: 14

            DlText {
                objectName: "win-notice-title"
                width: parent.width
                text: popup.title
                size: 18
                font.weight: Font.Bold
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.Heading
            }
            DlText {
                objectName: "win-notice-message"
                width: parent.width
                text: popup.message
                size: 14
                color: KxTheme.textSoft
                wrapMode: Text.WordWrap
            }
            Item {
                width: parent.width
                height: understood.implicitHeight
                KxPrimaryButton {
                    id: understood
                    objectName: "win-notice-ok"
                    anchors.right: parent.right
                    label: "Đã hiểu"
                    focus: true
                    autofocus: true
                    action: () => popup.close()
                }
            }
        }
    }
}
