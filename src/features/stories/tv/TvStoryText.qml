import QtQuick
import Tavirelo

// A plain text of the TV story views in their text style (`StoryPieces.tvStoryText`).
Text {
    id: root

    property real size: 16
    property color tone: KxTheme.textPrimary
    property int weight: 400
    property var lineHeightFactor: null
    readonly property var textStyle: StoryPieces.tvStoryText(size, tone, lineHeightFactor, weight)

    textFormat: Text.PlainText
    color: textStyle.color
    font.family: textStyle.family
    font.pixelSize: textStyle.size
    font.weight: textStyle.weight
    lineHeightMode: Text.ProportionalHeight
    lineHeight: textStyle.lineHeight ?? 1.0
}
