import QtQuick
import Tavirelo

// An item's picture fitted in its box, decoded at `decodeWidth`; the title stands in, in gold, for a
// missing address or a picture that fails.
Item {
    id: root

    property var imageUrl: null
    property string title
    property real decodeWidth: 220
    property real titleSize: 14

    readonly property bool pictureShown: imageUrl !== null && imageUrl !== "" && !image.failed

    KxNetworkImage {
        id: image

        anchors.fill: parent
        visible: root.pictureShown
        source: root.imageUrl ?? ""
        fillMode: Image.PreserveAspectFit
        displayWidth: root.decodeWidth
        semanticLabel: root.title
    }
    KxText {
        objectName: "shop-picture-title"
        anchors.centerIn: parent
        width: parent.width - 16
        visible: !root.pictureShown
        text: root.title
        textStyle: KxTextStyle { size: root.titleSize; weight: 700; color: "#ffe9c04f" }
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        maximumLineCount: 4
        elide: Text.ElideRight
    }
}
