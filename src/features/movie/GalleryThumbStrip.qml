import QtQuick
import Tavirelo

// The gallery's thumbnails in a row centred under the stage: sized by kind (a poster 2/3, a banner 16/9,
// any other 1.5 times the height), the number at the bottom left, a gold frame round the current one. A tap
// chooses an image; the current one is scrolled to the middle in 180 ms.
ListView {
    id: root

    required property MovieGalleryState gallery
    property real gap: 10

    // The row's own width: the thumbnails and the gaps between them.
    readonly property real naturalWidth: {
        let total = Math.max(0, gallery.count - 1) * gap
        for (const item of gallery.items)
            total += thumbWidth(item.kind)
        return total
    }

    signal chosen(int index)

    function thumbWidth(kind) {
        return height * (kind === "poster" ? 2 / 3 : kind === "banner" ? 16 / 9 : 1.5)
    }

    // After the next frame, so that a new current thumbnail has its place.
    function reveal() {
        Qt.callLater(() => {
            const item = itemAtIndex(root.gallery.currentIndex)
            if (!item || naturalWidth <= width)
                return
            scroll.stop()
            scroll.to = Math.max(originX, Math.min(item.x + item.width / 2 - width / 2, originX + contentWidth - width))
            scroll.start()
        })
    }

    objectName: "gallery-thumbs"
    width: Math.min(parent.width, naturalWidth)
    orientation: ListView.Horizontal
    spacing: gap
    boundsBehavior: Flickable.StopAtBounds
    interactive: naturalWidth > width
    clip: true
    model: gallery.items
    Component.onCompleted: positionViewAtIndex(gallery.currentIndex, ListView.Center)

    Connections {
        target: root.gallery
        function onCurrentIndexChanged() { root.reveal() }
    }

    NumberAnimation {
        id: scroll

        target: root
        property: "contentX"
        duration: 180
        easing.type: Easing.OutCubic
    }

    delegate: DetailTappable {
        id: thumb

        required property int index
        required property var modelData
        readonly property bool current: index === root.gallery.currentIndex

        objectName: "gallery-thumb-" + index
        width: root.thumbWidth(modelData.kind)
        height: root.height
        radius: 8
        accessibleLabel: "Xem ảnh " + (index + 1) + "/" + root.gallery.count
        action: () => root.chosen(index)
        contentItem: Item {
            KxNetworkImage {
                anchors.fill: parent
                source: thumb.modelData.url
                displayWidth: width
                opacity: thumb.current ? 1 : 0.7
            }
            KxText {
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                anchors.margins: 4
                textStyle: KxTextStyles.buttonSmall
                color: "white"
                style: Text.Outline
                styleColor: Qt.rgba(0, 0, 0, 0.7)
                text: thumb.index + 1
            }
            Rectangle {
                objectName: "gallery-thumb-frame"
                visible: thumb.current
                anchors.fill: parent
                color: "transparent"
                border.width: 3
                border.color: KxTheme.gold
                radius: 6
            }
        }
    }
}
