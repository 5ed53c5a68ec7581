import QtQuick
import Tavirelo

// The phone home: the home top bar over the feed, which pulls down to refresh; the error view after a
// failed first load (it pulls too), the skeleton before it and while it loads again.
Item {
    id: root

    readonly property var router: routerWatch.hasValue ? routerWatch.value : null

    function push(location) {
        if (router)
            router.push(location, null)
    }

    objectName: "home-phone"

    Watch { id: routerWatch; provider: "routerProvider" }
    Watch { id: feedWatch; provider: "homeFeedProvider" }
    Watch { id: unread; provider: "unreadNotificationsProvider" }

    KxHomeTopBar {
        id: topBar

        width: parent.width
        unreadCount: unread.hasValue ? unread.value : 0
        searchAction: () => { if (root.router) root.router.go("/tim-kiem") }
        notificationsAction: () => root.push("/thong-bao")
    }

    Loader {
        anchors.top: topBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        sourceComponent: feedWatch.hasValue ? content : feedWatch.error !== "" && !feedWatch.loading ? failure : skeleton
    }

    Component {
        id: content

        HomePhoneContent {
            home: feedWatch.value
            push: root.push
        }
    }

    Component {
        id: failure

        Flickable {
            id: failureList

            contentHeight: height + 1
            boundsBehavior: Flickable.DragAndOvershootBounds

            HomeErrorView {
                x: 24
                y: 24
                width: failureList.width - 48
                height: failureList.height - 48
                layout: "phone"
                feed: feedWatch
            }
            HomePullRefresh { flickable: failureList }
        }
    }

    Component {
        id: skeleton

        Flickable {
            objectName: "home-skeleton"
            contentHeight: skeletonColumn.height + 24
            boundsBehavior: Flickable.DragAndOvershootBounds

            Column {
                id: skeletonColumn

                width: parent.width
                spacing: 22

                KxSkeleton {
                    x: 16
                    width: parent.width - 32
                    height: HomeActions.phoneHeroHeight(parent.width - 32, root.Window.height)
                    radius: 18
                }
                KxMovieRow { width: parent.width; layout: "phone"; title: "Mới cập nhật"; loading: true }
                KxMovieRow { width: parent.width; layout: "phone"; title: "Phim hot"; loading: true }
            }
        }
    }
}
