import QtQuick
import Tavirelo

// One episode of a title or watch page: its name, bold on one line, gold when highlighted (the one playing
// or last watched). Announced as "Tập 12" for a numbered episode.
FreeHdTap {
    id: root

    property var episode: ({ key: "", name: "" })
    property bool highlighted: false
    property real cellHeight: 40
    property real fontSize: 14
    property color fill: KxTheme.surface

    label: FreeHdRules.episodeLabel(episode.key, episode.name)
    radius: 10

    contentItem: Rectangle {
        implicitHeight: root.cellHeight
        radius: root.radius
        color: root.highlighted ? KxTheme.gold : root.fill

        FreeHdText {
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 8)
            text: root.episode.name
            font.pixelSize: root.fontSize
            font.weight: Font.Bold
            color: root.highlighted ? KxTheme.textOnGold : KxTheme.textSoft
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
