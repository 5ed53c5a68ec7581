import QtQuick
import Tavirelo

// A title's images side by side in a horizontal scroll, each tile ("movie-gallery-tile-" + index) as wide as
// its kind's width, the picture covering it, its number in the bottom left corner and, for the poster and
// the banner, a "Poster" or "Banner" badge in the top left ("movie-gallery-kind-" + index). A tile is one
// button, "Xem ảnh 2/5", that runs openAction(index). The strip is the tiles' height plus 4 below them. The
// tiles show only within the strip's width, 5 in from its ends, and the scroll reaches 5 above and below the
// strip, so that a focused tile's ring is drawn whole.
//
// Properties:
//   images        list of { url, kind } (kind "poster", "banner" or "other")
//   openAction    function(index) run by a tile; null leaves the tiles inert
//   tileHeight    the tiles' height
//   posterWidth   width of a poster tile
//   bannerWidth   width of a banner tile
//   otherWidth    width of any other tile
//   spacing       room between tiles
//   radius        the tiles' corner radius
//   ringRoom      (read-only) 5, the reach of a tile's focus ring kept inside the scroll
//   list          (read-only) the ListView of the tiles
Item {
    id: root

    property var images: []
    property var openAction: null
    property real tileHeight: 180
    property real posterWidth: 120
    property real bannerWidth: 320
    property real otherWidth: 270
    property real spacing: 10
    property real radius: 12

    // How far a tile's focus ring (gap 2, width 3) reaches outside it.
    readonly property real ringRoom: 5
    readonly property alias list: list

    function widthOf(kind) {
        return kind === "poster" ? posterWidth : kind === "banner" ? bannerWidth : otherWidth
    }

    objectName: "movie-gallery-strip"
    implicitHeight: tileHeight + 4

    ListView {
        id: list

        objectName: "movie-gallery-list"
        y: -root.ringRoom
        width: root.width
        height: root.tileHeight + 2 * root.ringRoom
        orientation: ListView.Horizontal
        spacing: root.spacing
        leftMargin: root.ringRoom
        rightMargin: root.ringRoom
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.images.length

        delegate: DetailTappable {
            id: tile

            required property int index
            readonly property var image: root.images[index]

            objectName: "movie-gallery-tile-" + index
            y: root.ringRoom
            width: root.widthOf(image.kind)
            height: root.tileHeight
            radius: root.radius
            accessibleLabel: "Xem ảnh " + (index + 1) + "/" + root.images.length
            action: root.openAction ? () => root.openAction(tile.index) : null

            contentItem: KxRoundedClip {
                radius: root.radius

                KxNetworkImage {
                    anchors.fill: parent
                    source: tile.image.url
                    displayWidth: tile.width
                }
                Rectangle {
                    objectName: "movie-gallery-kind-" + tile.index
                    x: 8
                    y: 8
                    visible: tile.image.kind === "poster" || tile.image.kind === "banner"
                    width: kind.implicitWidth + 12
                    height: kind.implicitHeight + 4
                    radius: 6
                    color: "#99000000"

                    Text {
                        id: kind

                        anchors.centerIn: parent
                        text: tile.image.kind === "poster" ? "Poster" : "Banner"
                        textFormat: Text.PlainText
                        font.family: "BeVietnamPro"
                        font.pixelSize: 11
                        font.weight: Font.Bold
                        color: KxTheme.gold
                    }
                }
                Text {
                    objectName: "movie-gallery-number-" + tile.index
                    x: 10
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 8
                    text: tile.index + 1
                    textFormat: Text.PlainText
                    font.family: "BeVietnamPro"
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: KxTheme.textPrimary
                    opacity: 0.85
                    style: Text.Raised
                    styleColor: "#80000000"
                }
            }
        }
    }
}
