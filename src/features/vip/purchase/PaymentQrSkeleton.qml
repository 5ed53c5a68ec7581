import QtQuick
import Tavirelo

// The order card while the order loads: three pulsing blocks, the last the QR code's size.
Rectangle {
    id: root

    property real size: 232

    implicitWidth: column.width + 40
    implicitHeight: column.height + 40
    radius: 20
    color: KxTheme.surfaceLow

    Accessible.role: Accessible.StatusBar
    Accessible.name: "Đang tải đơn thanh toán"

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 14

        KxSkeleton { anchors.horizontalCenter: parent.horizontalCenter; width: 90; height: 14; radius: 7 }
        KxSkeleton { anchors.horizontalCenter: parent.horizontalCenter; width: 160; height: 34; radius: 10 }
        KxSkeleton { width: root.size; height: root.size; radius: 16 }
    }
}
