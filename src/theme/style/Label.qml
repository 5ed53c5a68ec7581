import QtQuick
import QtQuick.Templates as T
import Tavirelo

// Plain page text: the body style in the main text colour.
T.Label {
    font: KxTheme.textTheme.bodyMedium.font
    color: KxTheme.textTheme.bodyMedium.color
    lineHeightMode: Text.FixedHeight
    lineHeight: KxTheme.textTheme.bodyMedium.lineHeight * KxTheme.textTheme.bodyMedium.size
    linkColor: KxTheme.gold
    textFormat: Text.PlainText
}
