import QtQuick
import Tavirelo

// "Bỏ qua giới thiệu": jumps over the episode's intro.
Rectangle {
    id: root

    property var action: null

    implicitWidth: label.implicitWidth + 36
    implicitHeight: 40
    radius: 10
    color: mouse.containsMouse ? "#e61e2a22" : "#cc0a0f0c"
    border.width: 1
    border.color: KxTheme.goldBorder

    Accessible.role: Accessible.Button
    Accessible.name: label.text
    Accessible.onPressAction: if (root.action) root.action()

    PlayerText {
        id: label
        anchors.centerIn: parent
        text: "Bỏ qua giới thiệu"
        size: 14
        font.weight: Font.DemiBold
        Accessible.ignored: true
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: if (root.action) root.action()
    }
}
