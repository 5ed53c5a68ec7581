import QtQuick
import Tavirelo

// The free catalogue ("/hoat-hinh"): Chinese animation and Japanese anime that play without sign-in, searched
// by name. Paged on the desktop layout, growing as it scrolls on the phone layout, the whole catalogue in a
// remote-driven grid on the TV layout; each keeps its own list, and every applied search text starts its
// list again at page 1. Leaving the page drops its lists.
Rectangle {
    id: root

    property var routeState: ({})

    readonly property var router: routerWatch.hasValue ? routerWatch.value : null
    readonly property alias search: search

    function open(card) {
        if (router)
            router.push(Routes.freeHdDetail(card.slug), null)
    }

    function back() {
        StoryPieces.freeHdBack(router, "/")
    }

    objectName: "free-hd-list-screen"
    color: KxTheme.background

    Watch { id: routerWatch; provider: "routerProvider" }

    FreeHdSearch { id: search }

    LayoutSwitch {
        anchors.fill: parent
        phone: phoneView
        desktop: desktopView
        tv: tvView
    }

    Component {
        id: phoneView

        FreeHdListView { page: root }
    }
    Component {
        id: desktopView

        FreeHdListView { page: root; desktop: true }
    }
    Component {
        id: tvView

        TvFreeHdListView { page: root }
    }
}
