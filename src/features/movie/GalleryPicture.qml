import QtQuick
import Tavirelo

// One page of the gallery's stage: the image fitted inside the page, turned by its quarter turns and then
// mirrored, inside a zoom view whose scale (1 to 5) the gallery keeps per image. Zoomed, a drag moves over
// the image; a double tap zooms in or back out; a pinch scales it.
Flickable {
    id: root

    required property int index
    required property var modelData
    required property MovieGalleryState gallery

    readonly property var look: gallery.looks[index] ?? ({ quarterTurns: 0, flipH: false, flipV: false, scale: 1 })
    readonly property real zoom: look.scale
    readonly property bool turnedSideways: look.quarterTurns % 2 === 1

    objectName: "gallery-page-" + index
    contentWidth: width * zoom
    contentHeight: height * zoom
    interactive: zoom > 1.02
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    // A new scale keeps the middle of the image in the middle of the page.
    onContentWidthChanged: contentX = (contentWidth - width) / 2
    onContentHeightChanged: contentY = (contentHeight - height) / 2

    KxNetworkImage {
        id: picture

        objectName: "gallery-picture"
        anchors.centerIn: parent
        width: root.turnedSideways ? root.contentHeight : root.contentWidth
        height: root.turnedSideways ? root.contentWidth : root.contentHeight
        source: root.modelData.url
        fillMode: Image.PreserveAspectFit
        rotation: root.look.quarterTurns * 90
        semanticLabel: "Ảnh " + (root.index + 1) + "/" + root.gallery.count
        transform: Scale {
            origin.x: picture.width / 2
            origin.y: picture.height / 2
            xScale: root.look.flipH ? -1 : 1
            yScale: root.look.flipV ? -1 : 1
        }
    }

    PinchArea {
        property real startZoom: 1

        anchors.fill: parent
        onPinchStarted: startZoom = root.zoom
        onPinchUpdated: pinch => root.gallery.setScaleAt(root.index, startZoom * pinch.scale)

        TapHandler {
            onDoubleTapped: root.gallery.setScaleAt(root.index, root.zoom > 1.02 ? 1 : 2.5)
        }
    }
}
