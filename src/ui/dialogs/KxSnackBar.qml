import QtQuick
import QtQuick.Templates as T
import Tavirelo

// A short message floating at the bottom of the window for a few seconds (KxDialogs.showSnackBar); it
// removes itself once closed.
T.Popup {
    id: bar

    required property string message
    property int duration: 4000

    parent: T.Overlay.overlay
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height - 24 : 0
    width: parent ? Math.min(560, parent.width - 32) : 0
    modal: false
    focus: false
    padding: 14
    leftPadding: 16
    rightPadding: 16
    closePolicy: T.Popup.NoAutoClose
    onClosed: destroy()

    background: Rectangle {
        radius: 12
        color: KxTheme.border
    }
    contentItem: KxText {
        objectName: "kx-snack-bar"
        text: bar.message
        wrapMode: Text.Wrap
        textStyle: KxTextStyles.itemTitle
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }

    Timer {
        running: bar.opened
        interval: bar.duration
        onTriggered: bar.close()
    }
}
