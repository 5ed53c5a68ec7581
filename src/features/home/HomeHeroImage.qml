import QtQuick
import Tavirelo

// The hero's picture: a skeleton while the title's page loads, then the picture covering the area, a little
// above centre.
Item {
    id: root

    property string source
    property bool loading: false

    KxSkeleton {
        anchors.fill: parent
        visible: root.loading
        radius: 0
    }
    KxNetworkImage {
        anchors.fill: parent
        visible: !root.loading
        source: root.source
        fillMode: Image.PreserveAspectCrop
        verticalAlignment: Image.AlignTop
        displayWidth: 1280
    }
}
