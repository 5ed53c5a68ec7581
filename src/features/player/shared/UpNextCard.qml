import QtQuick
import QtQuick.Layouts
import Tavirelo

// The countdown to the next episode over the video: "Tập kế: <name> sau <n> giây" with "Hủy" and "Phát ngay".
// Without a pending countdown it is an empty box. The views place it; the screen owns the controller. With
// `handleKeys` the card itself answers Enter (play now) and Escape (cancel) while it shows and nothing modal
// lies over it.
Item {
    id: root

    property UpNextController controller: null
    property bool compact: false
    property bool handleKeys: false

    // After "Hủy" has cancelled the countdown (the views show their controls again).
    signal cancelled()

    readonly property bool shown: controller !== null && controller.pending

    function cancel() {
        controller.cancel()
        cancelled()
    }

    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: root.handleKeys && root.shown && root.visible
        onActivated: root.controller.playNow()
    }
    Shortcut {
        sequence: "Escape"
        enabled: root.handleKeys && root.shown && root.visible
        onActivated: root.cancel()
    }

    implicitWidth: shown ? card.implicitWidth : 0
    implicitHeight: shown ? card.implicitHeight : 0

    Rectangle {
        id: card

        objectName: "up-next-card"
        visible: root.shown
        width: Math.min(root.width, implicitWidth)
        implicitWidth: root.compact ? 300 : 380
        implicitHeight: column.implicitHeight + 2 * padding.y
        radius: 14
        color: "#eb0e1510"
        border.width: 1
        border.color: KxTheme.border

        readonly property point padding: root.compact ? Qt.point(14, 12) : Qt.point(16, 14)

        ColumnLayout {
            id: column

            x: card.padding.x
            y: card.padding.y
            width: card.width - 2 * card.padding.x
            spacing: root.compact ? 10 : 12

            Text {
                objectName: "up-next-text"
                Layout.fillWidth: true
                text: root.shown ? PlayerCardText.upNext(root.controller.label, root.controller.secondsLeft) : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.family: "BeVietnamPro"
                font.weight: Font.DemiBold
                font.pixelSize: root.compact ? 13 : 14
                color: KxTheme.textPrimary
                // Qt 6.4 has no live regions: an alert node is announced as its text changes.
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }

            Row {
                Layout.alignment: Qt.AlignRight
                spacing: 8

                CardButton {
                    objectName: "up-next-cancel"
                    label: "Hủy"
                    onTapped: root.cancel()
                }
                CardButton {
                    objectName: "up-next-play"
                    label: "Phát ngay"
                    primary: true
                    onTapped: root.controller.playNow()
                }
            }
        }
    }
}
