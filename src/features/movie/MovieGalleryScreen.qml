import QtQuick
import Tavirelo

// The image gallery of a title ("/phim/<alias>/anh?i=N"): the desktop viewer on the desktop layout, the TV
// gallery on the TV layout and the phone viewer elsewhere, over one state that loads the title and keeps
// each image's turn and zoom while the gallery is open.
FocusScope {
    id: root

    property var routeState: ({})
    property string titleAlias
    property int index

    readonly property var router: routerWatch.hasValue ? routerWatch.value : null

    objectName: "movie-gallery-screen"

    Watch { id: routerWatch; provider: "routerProvider" }

    Rectangle {
        anchors.fill: parent
        color: "#050806"
    }

    MovieGalleryState {
        id: galleryState

        objectName: "movie-gallery-state"
        alias: root.titleAlias
        requestedIndex: root.index
        view: root
        router: root.router
    }

    LayoutSwitch {
        anchors.fill: parent
        focus: true
        phone: phonePage
        desktop: desktopPage
        tv: tvPage
    }

    Component {
        id: desktopPage

        GalleryPage { gallery: galleryState }
    }
    Component {
        id: phonePage

        GalleryPage { gallery: galleryState; phone: true }
    }
    Component {
        id: tvPage

        TvGalleryView { gallery: galleryState }
    }
}
