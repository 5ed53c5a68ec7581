import QtQuick
import Tavirelo

// The strip of a home served from the stored copy: no network, only downloaded titles play.
Rectangle {
    id: root

    objectName: "home-offline-strip"
    implicitHeight: 44
    color: KxTheme.errorFill
    border.color: KxTheme.errorBorder
    border.width: radius > 0 ? 1 : 0

    Row {
        anchors.verticalCenter: parent.verticalCenter
        x: 16
        width: parent.width - 32
        spacing: 10

        KxIcon {
            anchors.verticalCenter: parent.verticalCenter
            svg: KxIcons.wifiOff
            size: 18
            color: KxTheme.errorText
        }
        KxText {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 28
            text: "Không có mạng · chỉ xem được phim đã tải"
            color: KxTheme.errorText
            font.pixelSize: 13
            elide: Text.ElideRight
        }
    }

    Accessible.role: Accessible.AlertMessage
    Accessible.name: "Không có mạng · chỉ xem được phim đã tải"
}
