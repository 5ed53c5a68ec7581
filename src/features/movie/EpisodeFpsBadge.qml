import QtQuick
import Tavirelo

// The high-frame-rate mark of an episode ("60 FPS"): bold gold text in a gold outline, on one line. With an
// empty label it shows nothing and takes no room.
//
// Properties:
//   episodeId  the episode's id; the badge is "episode-fps-" + episodeId
//   label      the episode's high-frame-rate label, "" for none
//   fontSize   the text's size
Rectangle {
    id: root

    property string episodeId
    property string label
    property real fontSize: 11

    objectName: "episode-fps-" + episodeId
    visible: label !== ""
    implicitWidth: label !== "" ? mark.implicitWidth + 10 : 0
    implicitHeight: label !== "" ? mark.implicitHeight + 4 : 0
    radius: 4
    color: "transparent"
    border.width: 1
    border.color: KxTheme.gold

    Text {
        id: mark

        anchors.centerIn: parent
        text: root.label
        textFormat: Text.PlainText
        wrapMode: Text.NoWrap
        font.family: "BeVietnamPro"
        font.pixelSize: root.fontSize
        font.weight: Font.Bold
        color: KxTheme.gold
    }
}
