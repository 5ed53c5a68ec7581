import QtQuick
import Tavirelo

// The title's images on the desktop page: the header "Thư viện ảnh · N ảnh" with "Xem tất cả" (the
// gallery), and 10 below it the strip of tiles, 180 high, each opening its image.
Column {
    id: root

    property var viewData
    property var actions

    objectName: "movie-gallery"
    spacing: 10

    KxSectionHeader {
        width: parent.width
        layout: "desktop"
        title: "Thư viện ảnh"
        suffix: "· " + root.viewData.images.length + " ảnh"
        actionLabel: "Xem tất cả"
        action: () => root.actions.openGallery()
    }
    DetailGalleryStrip {
        width: parent.width
        images: root.viewData.images
        openAction: index => root.actions.openImage(index)
        tileHeight: 180
        posterWidth: 120
        bannerWidth: 320
        otherWidth: 270
        spacing: 10
        radius: 12
    }
}
