import QtQuick
import Tavirelo

// The title page ("/phim/<alias>"). Its state loads the title and runs every action; the window's layout
// shows the loaded title (also while it loads again), its skeleton during the first load, or the error view
// when the title failed without an earlier copy.
Rectangle {
    id: root

    property var routeState: ({})
    property string titleAlias
    readonly property var router: routerWatch.hasValue ? routerWatch.value : null

    objectName: "movie-detail-screen"
    color: KxTheme.background

    Watch { id: routerWatch; provider: "routerProvider" }

    // Named apart from the layouts' own properties: the views' bindings below are looked up in them first.
    MovieDetailPageState {
        id: titleState

        objectName: "movie-detail-state"
        alias: root.titleAlias
        view: root
        router: root.router
    }

    LayoutSwitch {
        anchors.fill: parent
        phone: phonePage
        desktop: desktopPage
        tv: tvPage
    }

    Component {
        id: tvPage

        TvMovieDetailView {
            pageState: titleState
        }
    }

    Component {
        id: desktopPage

        Loader {
            sourceComponent: titleState.viewData !== null ? desktopView
                           : titleState.status === "error" ? desktopError
                           : desktopSkeleton
        }
    }
    Component {
        id: phonePage

        Loader {
            sourceComponent: titleState.viewData !== null ? phoneView
                           : titleState.status === "error" ? phoneError
                           : phoneSkeleton
        }
    }

    Component {
        id: desktopView

        MovieDetailDesktopView {
            data: titleState.viewData
            actions: titleState
        }
    }
    Component {
        id: phoneView

        MovieDetailPhoneView {
            data: titleState.viewData
            actions: titleState
        }
    }
    Component {
        id: desktopSkeleton

        MovieDetailDesktopSkeleton {
            canPop: titleState.canPop
            onBack: titleState.back()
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
            failure: titleState.failure
            retrying: titleState.retrying
            canPop: titleState.canPop
            onBack: titleState.back()
            onRetry: titleState.retry()
        }
    }
    Component {
        id: phoneError

        MovieDetailErrorView {
            layout: "phone"
            failure: titleState.failure
            retrying: titleState.retrying
            canPop: titleState.canPop
            onBack: titleState.back()
            onRetry: titleState.retry()
        }
    }
}
