import QtQuick
import Tavirelo

// "Miễn phí" in a dark green pill with a green border: as wide as the word and its side padding, `fixedHeight`
// high (0: the word's height and the vertical padding), the word centred.
Rectangle {
    id: root

    property real fixedHeight: 26
    property real paddingX: 10
    property real paddingY: 0
    property real cornerRadius: 13
    property real fontSize: 12

    objectName: "free-hd-free-badge"
    implicitWidth: word.implicitWidth + 2 * paddingX
    implicitHeight: fixedHeight > 0 ? fixedHeight : word.implicitHeight + 2 * paddingY
    radius: cornerRadius
    color: KxTheme.greenFill
    border.width: 1
    border.color: KxTheme.greenBorder

    FreeHdText {
        id: word

        anchors.centerIn: parent
        text: "Miễn phí"
        font.pixelSize: root.fontSize
        font.weight: Font.Bold
        color: KxTheme.greenText
    }

    Accessible.role: Accessible.StaticText
    Accessible.name: word.text
}
