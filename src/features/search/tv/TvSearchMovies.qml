import QtQuick
import Tavirelo

// The titles found for a query on the TV search: the count line over a four-column TvMovieGrid of the
// unfiltered search list, which grows while more pages exist; its placeholder, error block and "no title"
// state otherwise.
Item {
    id: root

    property string query
    property var chooseAction: null

    readonly property bool hasMore: list.limit > 0 && list.limit * list.page < list.total
    readonly property bool firstLoad: list.loading && list.count === 0
    readonly property bool failed: list.error !== "" && list.count === 0 && !list.loading
    readonly property bool empty: !list.loading && list.error === "" && list.count === 0 && !hasMore

    objectName: "tv-search-movies"

    Watch { id: listWatch; provider: "searchResultsProvider"; arg: root.query }
    PagedListModel { id: list; objectName: "tv-search-results"; notifier: listWatch.notifier }

    TvGridSkeleton {
        width: parent.width
        columns: 4
        visible: root.firstLoad
    }
    Loader {
        anchors.centerIn: parent
        width: parent.width
        active: root.failed
        sourceComponent: TvErrorState {
            network: list.networkError
            detail: list.errorMessage
            retryAction: () => list.retry()
        }
    }
    KxEmptyState {
        objectName: "tv-search-empty"
        anchors.centerIn: parent
        width: parent.width
        visible: root.empty
        layout: "tv"
        title: "Không tìm thấy phim"
        detail: "Không có phim nào cho \"" + root.query + "\"."
    }

    KxText {
        id: countLine

        objectName: "tv-search-count"
        x: 16
        visible: grid.active
        text: SearchRules.countText(list.total >= 1 ? list.total : list.count, root.query)
        textFormat: Text.PlainText
        font.pixelSize: 22
        font.weight: Font.Bold
    }
    Loader {
        id: grid

        anchors {
            top: countLine.visible ? countLine.bottom : parent.top
            topMargin: 4
            left: parent.left
            right: parent.right
            bottom: parent.bottom
        }
        active: !root.firstLoad && !root.failed && !root.empty
        sourceComponent: TvMovieGrid {
            model: list
            columns: 4
            loadingMore: list.loadingMore
            badgeOf: card => GenreRules.posterBadge(card)
            subtitleOf: card => GenreRules.posterSubtitle(card)
            chooseAction: root.chooseAction
            endReachedAction: root.hasMore ? () => list.loadMore() : null
        }
    }
}
