import QtQuick
import Tavirelo

// One tag of a title: a line of text on a small rounded box. An accent tag (the quality) is dark extra-bold
// text on gold; a plain one light semi-bold text on the dark green surface, a little dimmer when small.
//
// Properties:
//   text    the tag's text
//   accent  the gold form
//   large   font size 12 and more room left and right (small: 11)
Rectangle {
    id: root

    property string text
    property bool accent: false
    property bool large: false

    implicitWidth: label.implicitWidth + 2 * (large ? 10 : 7)
    implicitHeight: label.implicitHeight + 2 * (large ? 4 : 3)
    radius: 6
    color: accent ? KxTheme.gold : KxTheme.surfaceHigh

    Text {
        id: label

        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 2 * (root.large ? 10 : 7))
        text: root.text
        textFormat: Text.PlainText
        wrapMode: Text.NoWrap
        maximumLineCount: 1
        elide: Text.ElideRight
        font.family: "BeVietnamPro"
        font.pixelSize: root.large ? 12 : 11
        font.weight: root.accent ? Font.ExtraBold : Font.DemiBold
        color: root.accent ? KxTheme.textOnGold : root.large ? KxTheme.textPrimary : KxTheme.textSoft
    }
}
