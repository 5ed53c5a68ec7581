import QtQuick
import Tavirelo

// The download location's card: its name, what the downloads take, and the free space with how many
// typical episodes still fit, both figures in gold when the location is low or full.
Rectangle {
    id: root

    property string name
    property string usedText
    property string freeLine
    property bool freeKnown: false
    property string freeText
    property string episodesText
    property bool tight: false

    function figure(text) {
        const shown = text.replace(/&/g, "&amp;").replace(/</g, "&lt;")
        return "<b><font color=\"" + (root.tight ? KxTheme.gold : KxTheme.textPrimary) + "\">" + shown + "</font></b>"
    }

    objectName: "tv-storage-card"
    implicitHeight: column.implicitHeight + 40
    radius: 14
    color: KxTheme.surface

    Column {
        id: column

        x: 20
        y: 20
        width: root.width - 40
        spacing: 10

        DlText {
            width: parent.width
            text: root.name
            size: 20
            font.weight: Font.Bold
            elide: Text.ElideRight
        }
        Row {
            spacing: 10

            TvLegendDot {
                anchors.verticalCenter: parent.verticalCenter
                color: KxTheme.gold
            }
            DlText {
                text: root.usedText
                size: 15
                color: KxTheme.textSoft
            }
        }
        DlText {
            objectName: "tv-free-line"
            width: parent.width
            text: root.freeKnown ? "Còn trống " + root.figure(root.freeText) + ", đủ khoảng " + root.figure(root.episodesText)
                                 : root.freeLine
            textFormat: root.freeKnown ? Text.StyledText : Text.PlainText
            size: 15
            color: KxTheme.textSoft
            wrapMode: Text.Wrap
            Accessible.name: root.freeLine
        }
    }
}
