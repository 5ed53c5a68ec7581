import QtQuick
import Tavirelo

// A chip of the free catalogue pages (an episode range, a server): its label on one line, fading out at its
// end when too long, in the tone's selected or plain colours. Without an action it is inert.
FreeHdTap {
    id: root

    property string text
    property real pillHeight: 34
    property real sideSpace: 14
    property real fontSize: 13
    property var tone: FreeHdPillTone.gold

    label: text
    radius: pillHeight / 2

    contentItem: Rectangle {
        implicitWidth: word.implicitWidth + 2 * root.sideSpace
        implicitHeight: root.pillHeight
        radius: root.radius
        color: root.selected ? root.tone.selectedFill : root.tone.fill
        border.width: 1
        border.color: root.selected ? root.tone.selectedBorder : root.tone.border
        clip: true

        FreeHdText {
            id: word

            x: root.sideSpace
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, parent.width - 2 * root.sideSpace)
            text: root.text
            font.pixelSize: root.fontSize
            font.weight: Font.DemiBold
            color: root.selected ? root.tone.selectedText : root.tone.text
            wrapMode: Text.NoWrap
            clip: true
        }
        Rectangle {
            // The fade over the end of a label that does not fit.
            visible: word.implicitWidth > word.width
            anchors.right: parent.right
            anchors.rightMargin: root.sideSpace
            width: 18
            height: parent.height - 2
            anchors.verticalCenter: parent.verticalCenter
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: root.selected ? root.tone.selectedFill : KxTheme.background }
            }
        }
    }
}
