import QtQuick
import Tavirelo

// The title's pictures on the phone page: the section header with the count and "Xem tất cả", and 10 below
// it the strip of pictures, each opening the gallery at itself.
Column {
    id: root

    property var page
    property var actions

    objectName: "movie-gallery"
    spacing: 10

    KxSectionHeader {
        width: parent.width
        layout: "phone"
        title: "Thư viện ảnh"
        suffix: "· " + root.page.images.length + " ảnh"
        actionLabel: "Xem tất cả"
        action: () => root.actions.openGallery()
    }
    DetailGalleryStrip {
        width: parent.width
        images: root.page.images
        openAction: index => root.actions.openImage(index)
        tileHeight: 96
        posterWidth: 64
        bannerWidth: 171
        otherWidth: 144
        spacing: 8
        radius: 10
    }
}
