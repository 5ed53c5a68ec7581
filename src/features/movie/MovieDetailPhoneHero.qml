import QtQuick
import Tavirelo

// The top of the phone title page: the banner (else the poster) edge to edge, which opens the gallery at
// that picture when the title has pictures, and the round back button at its top left.
Item {
    id: root

    property var page
    property var actions

    readonly property string imageUrl: page.banner !== "" ? page.banner : page.poster
    readonly property int imageIndex: page.banner.trim() !== "" ? page.bannerImageIndex : page.posterImageIndex

    objectName: "movie-hero"
    implicitHeight: 230

    DetailTappable {
        objectName: "movie-hero-image"
        anchors.fill: parent
        radius: 0
        action: root.page.images.length > 0 ? () => root.actions.openImage(root.imageIndex) : null
        accessibleLabel: "Ảnh nền phim " + root.page.title

        contentItem: Rectangle {
            color: "#2a1f3d"

            KxNetworkImage {
                anchors.fill: parent
                visible: root.imageUrl !== ""
                source: root.imageUrl
                displayWidth: width
            }
        }
    }

    KxIconButton {
        objectName: "movie-back"
        x: 12
        y: 14
        size: 44
        iconSize: 22
        icon: KxIcons.back
        label: "Quay lại"
        bg: "#8c0a0f0c"
        action: () => root.actions.back()
    }
}
