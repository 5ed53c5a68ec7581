import QtQuick

// One named text style: the app's font family at a weight and size, a colour, and a line height given
// as a multiple of the size (0 keeps the font's own line height). KxText applies it to a text.
QtObject {
    property int weight: 400
    property int size: 14
    property color color: "#fff4f2ed"
    property real lineHeight: 0
    readonly property string family: "BeVietnamPro"
    readonly property font font: Qt.font({ family: family, weight: weight, pixelSize: size })
}
