import QtQuick
import Tavirelo

// A small note under an account form: 12 pixels, line height 1.5, muted.
KxText {
    wrapMode: Text.Wrap
    font.pixelSize: 12
    lineHeightMode: Text.ProportionalHeight
    lineHeight: 1.5
    color: KxTheme.textMuted
}
