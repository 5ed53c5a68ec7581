import QtQuick
import Tavirelo

// "Phụ đề ▾" of the bottom bar: opens and closes the subtitle settings; highlighted while they are open.
Rectangle {
    id: root

    property bool open: false
    signal tapped()

    objectName: "subtitle-menu-button"
    implicitWidth: caption.implicitWidth + 28
    implicitHeight: 36
    radius: 10
    color: open ? KxTheme.goldToneFill : (area.containsMouse ? Qt.rgba(1, 1, 1, 0.1) : Qt.rgba(1, 1, 1, 0.05))
    border.width: 1
    border.color: open ? KxTheme.gold : KxTheme.border

    Accessible.role: Accessible.Button
    Accessible.name: "Cài đặt phụ đề"
    Accessible.onPressAction: root.tapped()

    KxText {
        id: caption
        anchors.centerIn: parent
        text: "Phụ đề ▾"
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: root.open ? KxTheme.goldHover : KxTheme.textPrimary
        Accessible.ignored: true
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
}
