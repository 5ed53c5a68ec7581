import QtQuick
import QtQuick.Shapes
import Tavirelo

// Stands in for the logo picture when it cannot be loaded: the letters "LO" on a gold-to-green square.
Item {
    id: mark

    objectName: "kx-logo-fallback"

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: 0; y1: 0
                x2: mark.width; y2: mark.height
                GradientStop { position: 0; color: KxTheme.goldContainer }
                GradientStop { position: 1; color: KxTheme.surfaceHigh }
            }
            PathLine { x: mark.width; y: 0 }
            PathLine { x: mark.width; y: mark.height }
            PathLine { x: 0; y: mark.height }
            PathLine { x: 0; y: 0 }
        }
    }
    Text {
        anchors.centerIn: parent
        text: "LO"
        textFormat: Text.PlainText
        font.family: "BeVietnamPro"
        font.weight: Font.ExtraBold
        font.pixelSize: Math.max(1, Math.round(0.38 * mark.width))
        lineHeightMode: Text.FixedHeight
        lineHeight: font.pixelSize
        color: KxTheme.gold
    }
}
