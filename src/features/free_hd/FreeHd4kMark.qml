import QtQuick
import Tavirelo

// The "4K" mark: a gold square with the word in extra-bold dark text.
Rectangle {
    property real size: 44
    property real cornerRadius: 12
    property real fontSize: 16

    width: size
    height: size
    radius: cornerRadius
    color: KxTheme.gold

    FreeHdText {
        anchors.centerIn: parent
        text: "4K"
        font.pixelSize: parent.fontSize
        font.weight: Font.ExtraBold
        color: KxTheme.textOnGold
    }
}
