import QtQuick
import Tavirelo

// The player's network badge: a pill in the level's colours with the bars and the level's label; a tap
// opens or closes the detail panel.
Rectangle {
    id: root

    property string level: "green"
    property bool expanded: false
    signal tapped()

    readonly property var colors: NetLevelColors.of(level)
    readonly property string spokenName: "Mạng: " + NetQualityText.levelLabel(level) + ". Bấm để xem chi tiết"

    implicitWidth: row.implicitWidth + 20
    implicitHeight: 30
    radius: height / 2
    color: colors.background
    border.width: 1
    border.color: colors.border

    Accessible.role: Accessible.Button
    Accessible.name: spokenName
    Accessible.onPressAction: root.tapped()

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6

        NetBarsIcon {
            anchors.verticalCenter: parent.verticalCenter
            level: root.level
            size: 16
        }
        KxText {
            anchors.verticalCenter: parent.verticalCenter
            text: NetQualityText.levelLabel(root.level)
            font.pixelSize: 13
            font.weight: Font.Bold
            color: root.colors.text
            Accessible.ignored: true
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
}
