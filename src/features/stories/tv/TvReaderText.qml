import QtQuick
import Tavirelo

// A plain text of the TV reader: the given size, line height 1.25, light text of weight 400 unless given.
Text {
    property real size: 16
    property color tone: KxTheme.textPrimary
    property int weight: 400

    textFormat: Text.PlainText
    color: tone
    font.family: "BeVietnamPro"
    font.pixelSize: size
    font.weight: weight
    lineHeightMode: Text.ProportionalHeight
    lineHeight: 1.25
}
