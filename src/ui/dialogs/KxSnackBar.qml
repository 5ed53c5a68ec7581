import QtQuick
import QtQuick.Templates as T
import Tavirelo

// A short message floating at the bottom of the window for a few seconds, or until closed when the
// duration is 0 (KxDialogs.showSnackBar), with an optional action; it removes itself once closed.
T.Popup {
    id: bar

    required property string message
    property int duration: 4000
    property string actionLabel
    property var action: null
    // Whether the action closed it.
    property bool acted: false

    parent: T.Overlay.overlay
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height - 24 : 0
    width: parent ? Math.min(560, parent.width - 32) : 0
    // The template gives a popup no height of its own: without this the box behind the text is 0 high.
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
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
    contentItem: Row {
        spacing: 12

        KxText {
            objectName: "kx-snack-bar"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - (actionButton.visible ? actionButton.width + parent.spacing : 0)
            text: bar.message
            wrapMode: Text.Wrap
            textStyle: KxTextStyles.itemTitle
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
        KxTextButton {
            id: actionButton
            objectName: "kx-snack-bar-action"
            anchors.verticalCenter: parent.verticalCenter
            visible: bar.actionLabel !== "" && bar.action !== null
            label: bar.actionLabel
            size: KxButtonSize.small
            colors: ({ bg: "transparent", fg: KxTheme.gold, hoverBg: KxTheme.goldToneFill, hoverFg: KxTheme.goldHover,
                       borderColor: "transparent", disabledBg: "transparent", disabledFg: KxTheme.textFaint,
                       disabledBorderColor: "transparent" })
            action: () => {
                bar.acted = true
                bar.close()
                bar.action()
            }
        }
    }

    Timer {
        running: bar.opened && bar.duration > 0
        interval: bar.duration
        onTriggered: bar.close()
    }
}
