import QtQuick

// The purchase views' one text style: Be Vietnam Pro at a weight and size, light unless told otherwise,
// plain text, with a fixed line height when one is given.
Text {
    property int weight: Font.Normal
    property real size: 14
    property real lineHeightFactor: 0

    font.family: "BeVietnamPro"
    font.weight: weight
    font.pixelSize: size
    color: "#fff4f2ed"
    textFormat: Text.PlainText
    lineHeightMode: lineHeightFactor > 0 ? Text.FixedHeight : Text.ProportionalHeight
    lineHeight: lineHeightFactor > 0 ? lineHeightFactor * size : 1.0
}
