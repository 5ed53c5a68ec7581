import QtQuick
import Tavirelo

// The genres page ("/the-loai"): the catalogue's titles by genre, country, airing status and sort. The
// filters come first from the address (keys "the-loai", "nguon", "trang-thai", "sap-xep"), then from the
// page's own controls, which never rewrite the address. The phone layout is one column that grows as its
// end comes near; the desktop layout pages with the numbered pager, the ranking card beside or under it.
// The TV layout has a view of its own, with its own quick filters and list, starting on the page's genre.
// Every list visited stays held for the run, so going back to a filter shows its list and page at once.
Rectangle {
    id: root

    property var routeState: ({})

    readonly property var router: routerWatch.hasValue ? routerWatch.value : null
    readonly property var categories: categoriesWatch.hasValue ? categoriesWatch.value.data : []
    readonly property bool categoriesLoading: categoriesWatch.loading && !categoriesWatch.hasValue
    readonly property var filtersSupported: supportWatch.hasValue ? supportWatch.value : null
    readonly property alias filters: filters
    readonly property alias list: list
    readonly property bool tv: KxLayout.layout === "tv"
    // The chosen genre's title, its alias when the categories do not name it, empty for every genre.
    readonly property string genreLabel: {
        const genre = filters.genre
        if (genre === null)
            return ""
        const found = categories.find(category => category.alias === genre)
        return found ? found.title : genre
    }

    function readAddress() {
        filters.applyAddress(routeState && routeState.query ? routeState.query : {})
    }

    function back() {
        if (!router)
            return
        if (router.canPop)
            router.pop()
        else
            router.go("/")
    }

    function openMovie(card) {
        if (router)
            router.push(Routes.movie(card.alias), null)
    }

    objectName: "genres-screen"
    color: KxTheme.background
    onRouteStateChanged: readAddress()
    Component.onCompleted: readAddress()

    Watch { id: routerWatch; provider: "routerProvider" }
    Watch { id: categoriesWatch; provider: "categoriesProvider" }
    Watch { id: supportWatch; provider: "genreFiltersSupportedProvider" }
    // The TV view lists its own query.
    Watch { id: listWatch; provider: root.tv ? "" : "genreListProvider"; arg: filters.listQuery }

    GenrePageState {
        id: filters
        filtersSupported: root.filtersSupported
    }

    PagedListModel {
        id: list
        objectName: "genre-list"
        notifier: listWatch.notifier
    }

    LayoutSwitch {
        anchors.fill: parent
        focus: true
        phone: phoneView
        desktop: desktopView
        tv: tvView
    }

    Component {
        id: phoneView

        GenresPhoneView { page: root }
    }

    Component {
        id: desktopView

        GenresDesktopView { page: root }
    }

    Component {
        id: tvView

        TvGenresView { page: root }
    }
}
