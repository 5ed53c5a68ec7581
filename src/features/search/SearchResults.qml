import QtQuick
import QtQuick.Controls
import Tavirelo

// The results of a committed query: the stories above, then the titles of the current filter. One scrolling
// column on both layouts; it appends the next page as its end comes near (on the phone also by itself while
// a page kept too few cards here to fill it), never while a failure stands. The desktop adds the error block
// under the grid and the numbered pager.
Item {
    id: root

    required property var page

    readonly property bool desktop: page.desktop
    readonly property var list: resultsModel
    readonly property var notifier: resultsWatch.notifier
    readonly property int pages: list.limit > 0 ? Math.ceil(list.total / list.limit) : 0
    readonly property real paddingX: desktop ? 0 : 16
    readonly property real restHeight: Math.max(280, flick.height - titles.y)

    Watch { id: resultsWatch; provider: "filteredSearchProvider"; arg: root.page.search.key }

    PagedListModel {
        id: resultsModel

        objectName: "search-results"
        notifier: resultsWatch.notifier
    }

    Flickable {
        id: flick

        objectName: "search-scroll"
        anchors.fill: parent
        contentHeight: column.height + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column

            x: root.paddingX
            width: flick.width - 2 * root.paddingX
            spacing: 14

            SearchStoriesSection {
                width: parent.width
                query: root.page.search.query
                layout: root.page.layout
                openAction: story => root.page.openStory(story)
            }

            KxText {
                objectName: "search-count"
                visible: root.list.count > 0
                width: parent.width
                text: SearchRules.countText(root.notifier ? root.notifier.resultCount : 0, root.page.search.query)
                textStyle: KxTextStyles.itemMeta
                elide: Text.ElideRight
            }

            Item {
                id: titles

                width: parent.width
                height: root.list.count > 0 ? grid.height : root.list.loading ? loadingState.implicitHeight : root.restHeight

                KxMovieGrid {
                    id: grid

                    objectName: "search-grid"
                    visible: root.list.count > 0
                    width: parent.width
                    height: implicitHeight
                    columns: root.desktop ? 0 : Math.max(3, KxGridMetrics.kxGridColumns(width, 12))
                    columnGap: root.desktop ? 16 : 12
                    rowGap: root.desktop ? 20 : 16
                    shrinkWrap: true
                    interactive: false
                    textHeight: KxPosterSize.textHeightFor(root.desktop ? KxPosterSize.desktop : KxPosterSize.phone, true)
                    model: root.list
                    delegate: SearchPoster {
                        page: root.page
                        card: model?.item ?? null
                        size: root.desktop ? KxPosterSize.desktop : KxPosterSize.phone
                    }
                }
                KxLoadingState {
                    id: loadingState

                    objectName: "search-loading"
                    visible: root.list.count === 0 && root.list.loading
                    width: parent.width
                    layout: root.page.layout
                }
                SearchErrorState {
                    anchors.fill: parent
                    visible: root.list.count === 0 && !root.list.loading && root.list.error !== ""
                    page: root.page
                    list: root.list
                }
                SearchNoResults {
                    anchors.fill: parent
                    visible: root.list.isEmpty
                    page: root.page
                }
            }

            // Room for the spinner stays while pages remain, so that a page landing before its rows are laid
            // out does not leave the column at its end asking for one page more.
            Item {
                visible: !root.desktop
                width: parent.width
                height: root.list.loadingMore || root.list.page * root.list.limit < root.list.total ? 32 : 0

                Row {
                    objectName: "search-more"
                    anchors.centerIn: parent
                    visible: root.list.loadingMore
                    spacing: 8

                    KxSpinner {
                        anchors.verticalCenter: parent.verticalCenter
                        size: 18
                        color: KxTheme.gold
                    }
                    KxText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Đang tải"
                        textStyle: KxTextStyles.itemMeta
                    }
                }
            }
            KxTextButton {
                objectName: "search-more-retry"
                visible: !root.desktop && root.list.count > 0 && root.list.error !== ""
                anchors.horizontalCenter: parent.horizontalCenter
                label: "Không tải thêm được. Thử lại"
                action: () => root.list.retry()
            }

            SearchErrorState {
                visible: root.desktop && root.list.count > 0 && root.list.error !== ""
                width: parent.width
                height: 260
                page: root.page
                list: root.list
            }
            KxPagination {
                objectName: "search-pager"
                width: parent.width
                current: Math.max(1, root.list.page)
                total: root.desktop && root.list.count > 0 ? root.pages : 0
                items: SearchRules.pageItems(shownCurrent, total)
                inertOpacity: 0.4
                interactive: !root.list.loading
                onPageChosen: page => {
                    root.list.goToPage(page)
                    flick.contentY = 0
                }
            }
        }
    }

    KxLoadMore {
        flickable: flick
        list: root.list
        enabled: root.list.error === ""
        fillLimit: root.desktop ? 0 : 5
    }
}
