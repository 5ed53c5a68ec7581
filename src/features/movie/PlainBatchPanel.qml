import QtQuick
import QtQuick.Templates as T
import Tavirelo

// The run of several plain .mkv downloads as a card at the bottom of the window, over the pages and without
// a barrier, so that the viewer may go on browsing: the run's heading, the episode it is at with its percent,
// the server's note while it prepares that episode, the run's progress and "Dừng". It closes itself when the
// run ends. Opened by showPlainBatch of DownloadsDialogs; `result` stays null.
T.Popup {
    id: popup

    required property PlainBatch batch
    property var result: null

    parent: T.Overlay.overlay
    width: parent ? Math.min(480, parent.width - 32) : 480
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? parent.height - height - 24 : 0
    // A bare popup template takes no height from its content.
    implicitHeight: contentHeight + topPadding + bottomPadding
    modal: false
    dim: false
    padding: 16
    closePolicy: T.Popup.NoAutoClose
    background: Rectangle {
        radius: 14
        color: KxTheme.surface
        border.width: 1
        border.color: KxTheme.border
    }

    contentItem: Column {
        objectName: "plain-batch-panel"
        spacing: 8

        KxText {
            objectName: "plain-batch-heading"
            width: parent.width
            text: popup.batch.heading
            textStyle: KxTextStyles.itemTitle
            color: KxTheme.textPrimary
            wrapMode: Text.Wrap
        }
        KxText {
            objectName: "plain-batch-line"
            width: parent.width
            text: popup.batch.line
            textStyle: KxTextStyles.itemMeta
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        KxText {
            objectName: "plain-batch-note"
            visible: text !== ""
            width: parent.width
            text: popup.batch.note
            textStyle: KxTextStyles.itemMeta
            wrapMode: Text.Wrap
        }
        ExternalProgressBar {
            width: parent.width
            fraction: popup.batch.fraction
        }
        KxOutlineButton {
            objectName: "plain-batch-stop"
            anchors.right: parent.right
            label: popup.batch.stopping ? "Đang dừng…" : "Dừng"
            action: popup.batch.stopping ? null : () => popup.batch.stop()
        }
    }

    Connections {
        target: popup.batch
        function onChanged() {
            if (popup.batch.ended)
                popup.close()
        }
    }
}
