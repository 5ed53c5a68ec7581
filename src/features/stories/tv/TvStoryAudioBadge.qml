import QtQuick
import Tavirelo

// The TV "Có audio" mark of narrated stories and chapters.
Rectangle {
    objectName: "tv-story-audio-badge"
    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 6
    radius: 6
    color: KxTheme.goldFill
    border.width: 1
    border.color: KxTheme.goldBorder

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4

        KxIcon {
            anchors.verticalCenter: parent.verticalCenter
            svg: KxIcons.volume
            size: 16
            color: KxTheme.gold
        }
        TvStoryText {
            anchors.verticalCenter: parent.verticalCenter
            text: "Có audio"
            tone: KxTheme.gold
            weight: 600
        }
    }
}
