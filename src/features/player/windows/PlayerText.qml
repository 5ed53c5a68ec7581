import QtQuick
import Tavirelo

// The player's text: Be Vietnam Pro at a line height of 1.3, in the light text colour unless told otherwise.
Text {
    property real size: 14

    font.family: "BeVietnamPro"
    font.pixelSize: size
    color: KxTheme.textPrimary
    textFormat: Text.PlainText
    lineHeightMode: Text.ProportionalHeight
    lineHeight: 1.3
}
