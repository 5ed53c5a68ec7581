import QtQuick

// A text drawn in one of the named styles. Plain text unless told otherwise, so that service texts
// never render as markup.
Text {
    property KxTextStyle textStyle: KxTextStyles.body

    font: textStyle.font
    color: textStyle.color
    textFormat: Text.PlainText
    lineHeightMode: textStyle.lineHeight > 0 ? Text.FixedHeight : Text.ProportionalHeight
    lineHeight: textStyle.lineHeight > 0 ? textStyle.lineHeight * textStyle.size : 1.0
}
