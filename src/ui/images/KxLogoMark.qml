import QtQuick
import QtQuick.Shapes
import QtQuick.Window
import Tavirelo

// The logo picture, size by size and clipped to a corner radius; when the picture cannot be loaded the
// letters "LO" on a gold-to-green square take its place.
Item {
    id: root

    property real size: 48
    property real radius: 0
    property string semanticLabel
    // The shipped picture; a screen never changes it.
    property url source: "qrc:/assets/images/tavirelo-logo.webp"

    implicitWidth: size
    implicitHeight: size

    component FallbackMark: Item {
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

    KxRoundedClip {
        anchors.fill: parent
        radius: root.radius

        Image {
            id: picture

            anchors.fill: parent
            source: root.source
            sourceSize: Qt.size(Math.round(root.size * Screen.devicePixelRatio), Math.round(root.size * Screen.devicePixelRatio))
            fillMode: Image.Stretch
            smooth: true
            visible: status === Image.Ready
        }
        FallbackMark {
            anchors.fill: parent
            visible: picture.status !== Image.Ready
        }
    }

    Accessible.role: Accessible.Graphic
    Accessible.name: semanticLabel
    Accessible.ignored: semanticLabel === ""
}
