import QtQuick
import Tavirelo

// The TV home: the hero, the feed's rows and the donation card, moved through by the remote (TvFocusRegion
// "tv-home"). A feed at hand stays shown while it loads again or after a failed reload; a feed whose four
// catalogue lists are empty shows the empty state; a failed first load the error state; before it, and
// while "Thử lại" runs, the skeleton. "Tải lại" and "Thử lại" load the feed again.
FocusScope {
    id: root

    readonly property var router: routerWatch.hasValue ? routerWatch.value : null

    function push(location) {
        if (router)
            router.push(location, null)
    }

    objectName: "tv-home"
    focus: true

    Watch { id: routerWatch; provider: "routerProvider" }
    Watch { id: feedWatch; provider: "homeFeedProvider" }

    TvFocusRegion {
        anchors.fill: parent
        pageKey: "tv-home"
        focus: true

        Loader {
            anchors.fill: parent
            focus: true
            sourceComponent: !feedWatch.hasValue ? (feedWatch.error !== "" && !feedWatch.loading ? failure : skeleton)
                           : feedWatch.value.empty ? empty : content
        }
    }

    Component {
        id: content

        TvHomeContent {
            feed: feedWatch
            push: root.push
        }
    }
    Component {
        id: empty

        KxEmptyState {
            objectName: "tv-home-empty"
            layout: "tv"
            title: "Chưa có phim"
            detail: "Thử tải lại sau ít phút."
            actionLabel: "Tải lại"
            action: () => feedWatch.invalidate()
        }
    }
    Component {
        id: failure

        HomeErrorView {
            objectName: "tv-home-error"
            layout: "tv"
            feed: feedWatch
        }
    }
    Component {
        id: skeleton

        TvHomeSkeleton {}
    }
}
