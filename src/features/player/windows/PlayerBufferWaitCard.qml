import QtQuick
import Tavirelo

// The card of the pre-buffer wait: how many of the 120 seconds lie in the buffer, and "Xem ngay".
Rectangle {
    id: root

    property int count: 0  // PreBufferWait.bufferedCount
    signal watchNow()

    objectName: "buffer-wait"
    implicitWidth: row.implicitWidth + 32
    implicitHeight: row.implicitHeight + 20
    radius: 14
    color: Qt.rgba(KxTheme.surface.r, KxTheme.surface.g, KxTheme.surface.b, 0.94)
    border.color: KxTheme.goldBorder

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 14

        KxText {
            objectName: "buffer-wait-text"
            anchors.verticalCenter: parent.verticalCenter
            text: "Đang đệm trước để xem mượt · " + root.count + "/120 giây"
            font.pixelSize: 14
        }
        PlayerPillButton {
            objectName: "buffer-wait-watch-now"
            anchors.verticalCenter: parent.verticalCenter
            label: "Xem ngay"
            primary: true
            compact: true
            action: () => root.watchNow()
        }
    }
}
