import QtQuick
import Tavirelo

// The desktop home: the content once the feed is known (also an older feed during a reload or after a
// failed one), the error view after a failed first load, the skeleton before it and while "Thử lại" runs.
// F5, Ctrl+R and Meta+R reload the feed unless it is loading already.
FocusScope {
    id: root

    readonly property var router: routerWatch.hasValue ? routerWatch.value : null

    function push(location) {
        if (router)
            router.push(location, null)
    }

    function reload() {
        if (!feedWatch.loading)
            HomeActions.refresh(root)
    }

    objectName: "home-desktop"
    focus: true

    Watch { id: routerWatch; provider: "routerProvider" }
    Watch { id: feedWatch; provider: "homeFeedProvider" }

    Shortcut {
        sequences: ["F5", "Ctrl+R", "Meta+R"]
        autoRepeat: true
        context: Qt.WindowShortcut
        enabled: root.visible
        onActivated: root.reload()
    }

    // The page takes the keyboard once it is shown, unless a control already holds it.
    Component.onCompleted: Qt.callLater(() => {
        if (!root)
            return  // the page went before its first turn
        const holder = root.Window.activeFocusItem
        if (!holder || holder === root.Window.contentItem)
            root.forceActiveFocus()
    })

    Loader {
        anchors.fill: parent
        sourceComponent: feedWatch.hasValue ? content : feedWatch.error !== "" && !feedWatch.loading ? failure : skeleton
    }


    Component {
        id: content

        HomeDesktopContent {
            feed: feedWatch
            push: root.push
            reload: root.reload
        }
    }

    Component {
        id: failure

        HomeErrorView {
            layout: "desktop"
            feed: feedWatch
        }
    }

    Component {
        id: skeleton

        Item {
            objectName: "home-skeleton"

            Column {
                x: 32
                y: 28
                width: parent.width - 64
                spacing: 0

                KxSkeleton { width: parent.width; height: 300; radius: 20 }
                Item { width: 1; height: 28 }
                KxSkeleton { width: 180; height: 24; radius: 6 }
                Item { width: 1; height: 14 }
                KxMovieGrid {
                    width: parent.width
                    shrinkWrap: true
                    interactive: false
                    loading: true
                    skeletonCount: 12
                    textHeight: KxPosterSize.textHeightFor(KxPosterSize.desktop, true)
                }
            }
        }
    }
}
