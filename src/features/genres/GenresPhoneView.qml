import QtQuick
import QtQuick.Controls
import Tavirelo

// The genres page on the phone layout: the top bar, then one scrolling column of the genre chips, the
// filter selects, the count line and a three-column poster grid that loads its next page as its end comes
// near (and by itself while a short page leaves the column too short to scroll).
Item {
    id: root

    required property var page

    readonly property var list: page.list
    readonly property bool firstLoad: list.loading && list.count === 0
    readonly property real restHeight: Math.max(280, flick.height - results.y)

    KxTopBar {
        id: topBar

        width: parent.width
        title: "Thể loại"
        backAction: () => root.page.back()
    }

    Flickable {
        id: flick

        objectName: "genres-scroll"
        anchors { top: topBar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        contentHeight: column.height + 24
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column

            x: 16
            width: flick.width - 32
            spacing: 14

            GenreChips {
                width: parent.width
                page: root.page
                layout: "phone"
            }
            GenreSelects {
                width: parent.width
                page: root.page
                stacked: true
            }
            KxText {
                objectName: "count-text"
                width: parent.width
                text: root.firstLoad ? " " : GenreRules.countText(root.page.genreLabel, root.list.total, false)
                textStyle: KxTextStyles.itemMeta
                elide: Text.ElideRight
            }

            Item {
                id: results

                width: parent.width
                height: root.list.count === 0 && !root.firstLoad ? root.restHeight : grid.height

                KxMovieGrid {
                    id: grid

                    objectName: "genre-grid"
                    visible: root.firstLoad || root.list.count > 0
                    width: parent.width
                    height: implicitHeight
                    columns: 3
                    columnGap: 10
                    rowGap: 16
                    shrinkWrap: true
                    interactive: false
                    loading: root.firstLoad
                    textHeight: KxPosterSize.textHeightFor(KxPosterSize.phone, true)
                    model: root.list
                    delegate: GenrePoster {
                        page: root.page
                        card: model?.item ?? null
                        size: KxPosterSize.phone
                    }
                }
                GenreListError {
                    anchors.fill: parent
                    visible: root.list.count === 0 && root.list.error !== ""
                    list: root.list
                    layout: "phone"
                    retryAction: () => root.list.retry()
                }
                KxEmptyState {
                    objectName: "genre-empty"
                    anchors.fill: parent
                    visible: root.list.isEmpty
                    layout: "phone"
                    title: "Chưa có phim"
                    detail: "Không có phim nào khớp bộ lọc này."
                }
            }

            // Room for the spinner stays while pages remain: the column must not shrink when a page lands
            // before its rows are laid out, or the view would sit at its end and ask for one page more.
            Item {
                width: parent.width
                height: root.list.loadingMore || root.list.page * root.list.limit < root.list.total ? 32 : 0

                KxSpinner {
                    objectName: "genre-more-spinner"
                    anchors.centerIn: parent
                    visible: root.list.loadingMore
                    color: KxTheme.gold
                }
            }
            GenreListError {
                width: parent.width
                visible: root.list.count > 0 && root.list.error !== ""
                list: root.list
                layout: "phone"
                retryAction: () => root.list.retry()
            }
        }
    }

    KxLoadMore {
        flickable: flick
        list: root.list
    }
}
