import QtQuick
import Tavirelo

// The genres page on the TV layout: the genres at the left, five quick filters and the poster grid at the
// right, walked by the remote. It starts on the page's genre and every filter; later choices stay in the
// view (the filter starts at every source each time). Left from the filters or the grid's first column goes to the genres, right from the genres to the
// grid (the filters when it has no tile), up from the grid's first row to the filters.
FocusScope {
    id: root

    required property Item page

    // The page's genre until the first choice here.
    property var genre: page.filters.genre
    property int filter: 0
    readonly property var query: TvGenreFilters.query(genre, filter)
    readonly property bool hasMore: list.limit > 0 && list.limit * list.page < list.total
    readonly property bool gridShown: grid.item !== null && grid.item.count > 0

    function focusResults() {
        if (gridShown)
            grid.item.forceActiveFocus()
        else
            chips.focusSelected()
    }

    objectName: "tv-genres"

    Watch { id: listWatch; provider: "genreListProvider"; arg: root.query }
    PagedListModel { id: list; objectName: "tv-genre-results"; notifier: listWatch.notifier }
    Watch { id: categoriesWatch; provider: "categoriesProvider" }

    Rectangle {
        id: side

        width: 280
        height: parent.height
        color: KxTheme.surfaceLow

        KxText {
            id: sideTitle

            x: 20
            y: 24
            text: "Thể loại"
            textStyle: KxTextStyles.sectionTitle
            font.pixelSize: 24
            Accessible.role: Accessible.Heading
        }

        FocusScope {
            id: genres

            anchors { top: sideTitle.bottom; topMargin: 16; left: parent.left; right: parent.right; bottom: parent.bottom; margins: 12 }
            Keys.onRightPressed: event => { root.focusResults(); event.accepted = true }

            Loader {
                anchors.fill: parent
                focus: true
                onLoaded: item.focus = true
                sourceComponent: categoriesWatch.hasValue ? genreList
                               : categoriesWatch.failure !== null ? genresError : genresLoading
            }
        }
    }

    Component {
        id: genreList

        TvGenreList {
            categories: categoriesWatch.value.data
            genre: root.genre
            chooseAction: alias => root.genre = alias
        }
    }
    Component {
        id: genresError

        TvErrorState {
            network: categoriesWatch.failure?.isNetwork === true
            detail: categoriesWatch.failure?.code !== undefined ? categoriesWatch.failure.message : ""
            retryAction: () => categoriesWatch.invalidate()
        }
    }
    Component {
        id: genresLoading

        Column {
            spacing: 8

            Repeater {
                model: 8

                KxSkeleton { width: parent.width; height: 46; radius: 10 }
            }
        }
    }

    FocusScope {
        id: main

        anchors { left: side.right; right: parent.right; top: parent.top; bottom: parent.bottom; leftMargin: 16; rightMargin: 16 }
        Keys.onLeftPressed: event => { genres.forceActiveFocus(); event.accepted = true }

        FocusScope {
            id: chips

            function focusSelected() {
                chipRepeater.itemAt(root.filter).forceActiveFocus()
            }

            y: 24
            width: parent.width
            height: chipRow.height + 8
            Keys.onDownPressed: event => { if (root.gridShown) grid.item.forceActiveFocus(); event.accepted = true }
            Keys.onRightPressed: event => { event.accepted = KxFocus.stepFocusWithin(chips, true) }
            Keys.onLeftPressed: event => { event.accepted = KxFocus.stepFocusWithin(chips, false) }

            Row {
                id: chipRow

                x: 16
                spacing: 12

                Repeater {
                    id: chipRepeater

                    model: TvGenreFilters.labels

                    KxFilterChip {
                        required property string modelData
                        required property int index

                        objectName: "tv-genre-filter-" + index
                        layout: "tv"
                        label: modelData
                        selected: root.filter === index
                        action: () => root.filter = index
                    }
                }
            }
        }

        Item {
            id: results

            anchors { top: chips.bottom; topMargin: 8; left: parent.left; right: parent.right; bottom: parent.bottom }

            TvGridSkeleton {
                width: parent.width
                visible: list.loading && list.count === 0
            }
            Loader {
                anchors.centerIn: parent
                width: parent.width
                active: list.error !== "" && list.count === 0 && !list.loading
                sourceComponent: TvErrorState {
                    network: list.networkError
                    detail: list.errorMessage
                    retryAction: () => list.retry()
                }
            }
            KxEmptyState {
                objectName: "tv-genre-empty"
                anchors.centerIn: parent
                width: parent.width
                visible: !list.loading && list.error === "" && list.count === 0 && !root.hasMore
                layout: "tv"
                title: "Chưa có phim"
                detail: "Thử chọn thể loại khác."
            }
            Loader {
                id: grid

                anchors.fill: parent
                active: !(list.loading && list.count === 0) && !(list.error !== "" && list.count === 0)
                        && (list.count > 0 || root.hasMore)
                sourceComponent: TvMovieGrid {
                    model: list
                    columns: 5
                    loadingMore: list.loadingMore
                    badgeOf: card => GenreRules.posterBadge(card)
                    subtitleOf: card => GenreRules.posterSubtitle(card)
                    chooseAction: card => root.page.openMovie(card)
                    endReachedAction: root.hasMore ? () => list.loadMore() : null
                    Keys.priority: Keys.AfterItem
                    Keys.onUpPressed: event => { chips.focusSelected(); event.accepted = true }
                }
            }
        }
    }
}
