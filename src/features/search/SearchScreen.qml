import QtQuick
import Tavirelo

// The search page ("/tim-kiem"): titles and stories found for the committed query, four filters, and the
// recent searches while no query is committed. The address's "q" fills the field and commits without
// remembering; typing commits 350 ms after the last key, submitting or picking a recent search at once and
// remembered. The phone grid grows as its end comes near; the desktop list adds the numbered pager; the TV
// layout has a view of its own with an on-screen keyboard. Every filter and query shown once keeps its
// results and page for the run.
Rectangle {
    id: root

    property var routeState: ({})
    // The field's text, kept here so that a change of layout keeps it.
    property string fieldText: ""

    readonly property var router: routerWatch.hasValue ? routerWatch.value : null
    readonly property alias search: pageState
    readonly property string layout: KxLayout.layout === "desktop" ? "desktop" : "phone"
    readonly property bool desktop: layout === "desktop"

    // The field shows this text with the caret at its end.
    signal fieldSet(string text)

    function setField(text) {
        fieldText = text
        fieldSet(text)
    }

    function readAddress() {
        const text = pageState.applyAddress(routeState && routeState.query ? routeState.query : {})
        if (text !== null)
            setField(text)
    }

    function edit(text) {
        fieldText = text
        pageState.edit(text)
    }

    function pickRecent(entry) {
        setField(entry)
        pageState.pickRecent(entry)
    }

    function openMovie(card) {
        pageState.rememberQuery()
        if (router)
            router.push(Routes.movie(card.alias), null)
    }

    // Opens a page over this one without remembering the query (the TV view's results).
    function show(path) {
        if (router)
            router.push(path, null)
    }

    function openStory(story) {
        pageState.rememberQuery()
        if (router)
            router.push(Routes.story(story.slug), null)
    }

    objectName: "search-screen"
    color: KxTheme.background
    onRouteStateChanged: readAddress()
    Component.onCompleted: readAddress()

    Watch { id: routerWatch; provider: "routerProvider" }

    SearchPageState { id: pageState }

    LayoutSwitch {
        anchors.fill: parent
        focus: true
        phone: standard
        tv: tvView
    }

    Component {
        id: standard

        // The switch sizes what it shows to the whole page; the column keeps its own width and margins in it.
        Item {
            Item {
                id: content

                objectName: "search-content"
                x: (root.width - width) / 2
                width: root.desktop ? Math.min(1344, root.width - 64) : root.width
                height: root.height

                SearchHeader {
                    id: header

                    x: root.desktop ? 0 : 16
                    y: root.desktop ? 28 : 16
                    width: parent.width - 2 * x
                    page: root
                }

                Loader {
                    objectName: "search-body"
                    anchors { top: header.bottom; topMargin: 16; left: parent.left; right: parent.right; bottom: parent.bottom }
                    sourceComponent: pageState.searchable ? results : recent
                }
            }
        }
    }

    Component {
        id: tvView

        TvSearchView {
            page: root
            initialText: pageState.query
        }
    }

    Component {
        id: recent

        SearchRecentSection { page: root }
    }

    Component {
        id: results

        SearchResults { page: root }
    }
}
