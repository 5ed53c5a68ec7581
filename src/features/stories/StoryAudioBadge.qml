import QtQuick
import Tavirelo

// The "Có audio" mark of narrated stories and chapters.
Rectangle {
    objectName: "story-audio-badge"
    implicitWidth: row.implicitWidth + 12
    implicitHeight: row.implicitHeight + 4
    radius: 6
    color: KxTheme.goldContainer
    border.width: 1
    border.color: KxTheme.goldBorder

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4

        KxIcon {
            anchors.verticalCenter: parent.verticalCenter
            svg: KxIcons.volume
            size: 12
            color: KxTheme.gold
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Có audio"
            color: KxTheme.gold
            font.family: "BeVietnamPro"
            font.pixelSize: 11
            font.weight: 600
        }
    }
}
