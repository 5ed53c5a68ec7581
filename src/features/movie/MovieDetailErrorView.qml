import QtQuick
import Tavirelo

// A title that failed to load with no earlier copy to show: on the desktop the back link above the centred
// message, on the phone the top bar "Chi tiết phim" with back and nothing else. `failure` is the page
// state's { kind: "notFound", "network" or "general", title, detail, canRetry }: a title not found offers
// no retry, the others "Thử lại", busy while `retrying`.
Item {
    id: root

    property var failure: null
    // "desktop" or "phone".
    property string layout: "desktop"
    property bool canPop: false
    property bool retrying: false

    readonly property bool desktop: layout !== "phone"

    signal back()
    signal retry()

    objectName: "movie-detail-error"

    Loader {
        id: header

        x: root.desktop ? Math.max(32, (root.width - 1200) / 2) : 0
        y: root.desktop ? 24 : 0
        width: root.desktop ? Math.min(1200, root.width - 64) : root.width
        sourceComponent: root.desktop ? backLink : topBar
    }

    Component {
        id: backLink

        Item {
            implicitHeight: link.implicitHeight

            MovieDetailDesktopBackLink {
                id: link

                canPop: root.canPop
                onBack: root.back()
            }
        }
    }
    Component {
        id: topBar

        KxTopBar {
            title: "Chi tiết phim"
            backAction: () => root.back()
        }
    }

    KxErrorState {
        objectName: "movie-detail-error-state"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        layout: root.desktop ? "desktop" : "phone"
        icon: root.failure && root.failure.kind === "network" ? KxIcons.wifiOff : KxIcons.alert
        title: root.failure ? root.failure.title : ""
        detail: root.failure ? root.failure.detail : ""
        retryAction: root.failure && root.failure.canRetry ? () => root.retry() : null
        retrying: root.retrying
    }
}
