import QtQuick

// A text drawn in one of the named styles. Plain text unless told otherwise, so that service texts
// never render as markup. The font is bound part by part: a view that sets only `font.pixelSize` or
// `font.weight` keeps the style's family (a binding of the whole font would be dropped by such a setting).
Text {
    property KxTextStyle textStyle: KxTextStyles.body

    font.family: textStyle.family
    font.weight: textStyle.weight
    font.pixelSize: textStyle.size
    color: textStyle.color
    textFormat: Text.PlainText
    lineHeightMode: textStyle.lineHeight > 0 ? Text.FixedHeight : Text.ProportionalHeight
    lineHeight: textStyle.lineHeight > 0 ? textStyle.lineHeight * textStyle.size : 1.0
}
