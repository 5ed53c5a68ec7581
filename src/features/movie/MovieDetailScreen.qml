import QtQuick
import Tavirelo

// The title page ("/phim/<alias>"). Its state loads the title and runs every action; the window's layout
// shows the loaded title (also while it loads again), its skeleton during the first load, or the error view
// when the title failed without an earlier copy. TV shows the desktop page until it has one of its own.
Rectangle {
    id: root

    property var routeState: ({})
    property string titleAlias
    readonly property var router: routerWatch.hasValue ? routerWatch.value : null

    objectName: "movie-detail-screen"
    color: KxTheme.background

    Watch { id: routerWatch; provider: "routerProvider" }

    MovieDetailPageState {
        id: page

        objectName: "movie-detail-state"
        alias: root.titleAlias
        view: root
        router: root.router
    }

    LayoutSwitch {
        anchors.fill: parent
        phone: phonePage
        desktop: desktopPage
        tv: desktopPage
    }

    Component {
        id: desktopPage

        Loader {
            sourceComponent: page.viewData !== null ? desktopView : page.status === "error" ? desktopError : desktopSkeleton
        }
    }
    Component {
        id: phonePage

        Loader {
            sourceComponent: page.viewData !== null ? phoneView : page.status === "error" ? phoneError : phoneSkeleton
        }
    }

    Component {
        id: desktopView

        MovieDetailDesktopView {
            data: page.viewData
            actions: page
        }
    }
    Component {
        id: phoneView

        MovieDetailPhoneView {
            data: page.viewData
            actions: page
        }
    }
    Component {
        id: desktopSkeleton

        MovieDetailDesktopSkeleton {
            canPop: page.canPop
            onBack: page.back()
        }
    }
    Component {
        id: phoneSkeleton

        MovieDetailPhoneSkeleton {}
    }
    Component {
        id: desktopError

        MovieDetailErrorView {
            layout: "desktop"
            failure: page.failure
            retrying: page.retrying
            canPop: page.canPop
            onBack: page.back()
            onRetry: page.retry()
        }
    }
    Component {
        id: phoneError

        MovieDetailErrorView {
            layout: "phone"
            failure: page.failure
            retrying: page.retrying
            canPop: page.canPop
            onBack: page.back()
            onRetry: page.retry()
        }
    }
}
