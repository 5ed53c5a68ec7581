import QtQuick
import Tavirelo

// An item's picture box on the TV shop's cards: 120 high, dark, decoded 240 wide.
Rectangle {
    property var imageUrl: null
    property string title

    height: 120
    radius: 12
    color: KxTheme.surfaceLow

    ShopPicture {
        anchors.fill: parent
        anchors.margins: 6
        imageUrl: parent.imageUrl
        title: parent.title
        decodeWidth: 240
    }
}
