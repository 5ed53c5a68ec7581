import QtQuick
import Tavirelo

// The mark of a narrated story: a gold speaker and "Có audio" in a small dark-gold box.
Rectangle {
    implicitWidth: row.implicitWidth + 12
    implicitHeight: row.implicitHeight + 4
    radius: 6
    color: KxTheme.goldContainer
    border.color: KxTheme.goldBorder
    border.width: 1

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
        KxText {
            anchors.verticalCenter: parent.verticalCenter
            text: "Có audio"
            color: KxTheme.gold
            font.pixelSize: 11
            font.weight: Font.DemiBold
        }
    }
}
