import QtQuick
import Tavirelo

// The word mark: the logo picture, then "TAVIRE" in the main text colour and "LO" in gold. Given less width
// than it needs, the word is scaled down (never up) to fit beside the picture. One accessible node
// "TAVIRELO".
Item {
    id: root

    // The font size of the word.
    property real size: 26

    readonly property real markSize: 1.5 * size
    readonly property real gap: 0.35 * size

    implicitWidth: markSize + gap + word.implicitWidth
    implicitHeight: Math.max(markSize, word.implicitHeight)

    KxLogoMark {
        id: mark
        anchors.verticalCenter: parent.verticalCenter
        size: root.markSize
        radius: 0.3 * root.size
    }

    Row {
        id: word

        x: root.markSize + root.gap
        anchors.verticalCenter: parent.verticalCenter
        transformOrigin: Item.Left
        scale: Math.min(1, Math.max(0, root.width - x) / implicitWidth)

        component WordPart: Text {
            textFormat: Text.PlainText
            font.family: "BeVietnamPro"
            font.weight: Font.ExtraBold
            font.pixelSize: root.size
            font.letterSpacing: -0.5
            Accessible.ignored: true
        }

        WordPart { text: "TAVIRE"; color: KxTheme.textPrimary }
        WordPart { text: "LO"; color: KxTheme.gold }
    }

    Accessible.role: Accessible.StaticText
    Accessible.name: "TAVIRELO"
}
