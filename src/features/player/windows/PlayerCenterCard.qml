import QtQuick
import Tavirelo

// A card 420 wide in the middle of the video: a centred message and, below it, its buttons centred in rows
// that wrap, 10 apart.
Rectangle {
    id: root

    property string text
    default property alias actions: actionRow.data

    width: 420
    height: content.implicitHeight + 48
    radius: KxTheme.radius
    color: "#e6141c17"
    border.width: 1
    border.color: KxTheme.border

    Column {
        id: content
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 18

        PlayerText {
            objectName: "status-card-text"
            width: parent.width
            text: root.text
            size: 15
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Flow {
            id: actionRow
            // As wide as the buttons in one row (when they fit), so that the row sits in the middle.
            readonly property real oneRowWidth: {
                let total = 0
                let shown = 0
                for (let i = 0; i < children.length; ++i) {
                    if (!children[i].visible)
                        continue
                    total += children[i].implicitWidth
                    ++shown
                }
                return total + Math.max(0, shown - 1) * spacing
            }
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, oneRowWidth)
            spacing: 10
        }
    }
}
