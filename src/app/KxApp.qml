import QtQuick

// The root view. For now a single line on the app background; the routed application replaces it.
Rectangle {
    anchors.fill: parent
    color: "#0a0f0c"

    Text {
        objectName: "placeholderLine"
        anchors.centerIn: parent
        text: "Chào mừng đến với TAVIRELO — phim hoạt hình Trung Quốc và Nhật Bản"
        color: "#f2f5f3"
        font.family: "BeVietnamPro"
        font.pixelSize: 24
        font.weight: Font.DemiBold
    }
}
