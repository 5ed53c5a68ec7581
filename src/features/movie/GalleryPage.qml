import QtQuick
import Tavirelo

// The gallery on the desktop and phone layouts: the viewer once the title has images, else a frame with a
// close button around the skeleton, the error state with "Thử lại", or the empty state.
FocusScope {
    id: root

    required property MovieGalleryState gallery
    property bool phone: false

    Rectangle {
        anchors.fill: parent
        color: root.phone ? "black" : "#050806"
    }

    Loader {
        anchors.fill: parent
        focus: true
        sourceComponent: root.gallery.status === "ready" ? (root.phone ? phoneViewer : desktopViewer) : frame
    }

    Component {
        id: desktopViewer

        GalleryDesktopViewer { gallery: root.gallery }
    }
    Component {
        id: phoneViewer

        GalleryPhoneViewer { gallery: root.gallery }
    }
    Component {
        id: frame

        FocusScope {
            objectName: "gallery-frame"
            focus: true
            Keys.onEscapePressed: root.gallery.close()

            KxIconButton {
                objectName: "gallery-close"
                x: 8
                y: 8
                icon: KxIcons.close
                label: "Đóng"
                action: () => root.gallery.close()
            }
            KxSkeleton {
                objectName: "gallery-skeleton"
                visible: root.gallery.status === "loading"
                anchors.fill: parent
                anchors.topMargin: 60
                anchors.margins: 16
                radius: 12
            }
            KxErrorState {
                objectName: "gallery-error"
                visible: root.gallery.status === "error"
                anchors.fill: parent
                anchors.topMargin: 60
                layout: root.phone ? "phone" : "desktop"
                icon: root.gallery.failure?.network === true ? KxIcons.wifiOff : KxIcons.alert
                title: root.gallery.failure?.title ?? ""
                detail: root.gallery.failure?.detail ?? ""
                retryAction: () => root.gallery.retry()
            }
            KxEmptyState {
                objectName: "gallery-empty"
                visible: root.gallery.status === "empty"
                anchors.fill: parent
                anchors.topMargin: 60
                layout: root.phone ? "phone" : "desktop"
                title: "Phim chưa có ảnh"
            }
        }
    }
}
