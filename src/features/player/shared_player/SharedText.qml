import QtQuick

// The text of the in-page player's overlays: BeVietnamPro, line height 1.3, light unless told otherwise.
Text {
    property int weight: Font.Medium
    property real size: 14

    textFormat: Text.PlainText
    lineHeight: 1.3
    font.family: "BeVietnamPro"
    font.weight: weight
    font.pixelSize: size
    color: "#fff4f2ed"
}
