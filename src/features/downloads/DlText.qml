import QtQuick

// The downloads screens' text: Be Vietnam Pro at the given pixel size, light by default. Plain text unless
// told otherwise: titles and messages come from the service and from stored download records.
Text {
    property int size: 14
    property real lineHeightFactor: 0

    font.family: "BeVietnamPro"
    font.pixelSize: size
    color: "#F4F2ED"
    textFormat: Text.PlainText
    lineHeightMode: Text.ProportionalHeight
    lineHeight: lineHeightFactor > 0 ? lineHeightFactor : 1
}
