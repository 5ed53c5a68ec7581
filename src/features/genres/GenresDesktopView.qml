import QtQuick
import QtQuick.Controls
import Tavirelo

// The genres page on the desktop layout: the whole page scrolls, centred and at most 1280 wide. Under the
// header and the genre chips, the results (selects with the count, the grid of one page, the pager) stand
// beside the ranking card when they have 864 px or more, else above it. A page change shows skeletons in
// the grid, makes the pager inert, and brings the page back to its top when the new page arrives; a failed
// change keeps the former page under an error banner.
Item {
    id: root

    required property var page

    readonly property var list: page.list
    readonly property real contentWidth: Math.min(1280, width - 48)
    readonly property bool sideBySide: contentWidth >= 864
    readonly property int pages: list.limit >= 1 ? Math.ceil(list.total / list.limit) : 0

    // The last state seen, to tell when a load ends on another page.
    property bool wasLoading: list.loading
    property real shownPage: list.page

    Connections {
        target: root.list

        function onStateChanged() {
            if (root.wasLoading && !root.list.loading && root.list.error === "" && root.list.page !== root.shownPage)
                flick.contentY = 0
            root.wasLoading = root.list.loading
            root.shownPage = root.list.page
        }
    }

    Flickable {
        id: flick

        objectName: "genres-scroll"
        anchors.fill: parent
        contentHeight: column.height + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column

            x: (flick.width - root.contentWidth) / 2
            y: 24
            width: root.contentWidth
            spacing: 18

            Row {
                spacing: 8

                KxIconButton {
                    objectName: "genres-back"
                    anchors.verticalCenter: parent.verticalCenter
                    icon: KxIcons.back
                    label: "Về trang chủ"
                    size: 40
                    iconSize: 20
                    action: () => root.page.back()
                }
                KxText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Thể loại"
                    textStyle: KxTextStyles.pageHeading
                    color: KxTheme.textPrimary
                }
            }

            GenreChips {
                width: parent.width
                page: root.page
                layout: "desktop"
            }

            Grid {
                objectName: "genres-body"
                width: parent.width
                columns: root.sideBySide ? 2 : 1
                columnSpacing: 24
                rowSpacing: 24

                Column {
                    id: results

                    objectName: "genres-results"
                    width: root.sideBySide ? parent.width - 340 - parent.columnSpacing : parent.width
                    spacing: 16

                    Item {
                        width: parent.width
                        height: Math.max(selects.height, count.height)

                        GenreSelects {
                            id: selects

                            width: parent.width - count.width - 16
                            page: root.page
                        }
                        KxText {
                            id: count

                            objectName: "count-text"
                            anchors.right: parent.right
                            y: Math.max(0, (Math.min(selects.height, 38) - height) / 2)
                            width: Math.min(implicitWidth, parent.width / 2)
                            text: root.list.loading && root.list.count === 0
                                  ? " " : GenreRules.countText(root.page.genreLabel, root.list.total, true)
                            textStyle: KxTextStyles.itemMeta
                            elide: Text.ElideRight
                        }
                    }

                    GenrePageErrorBanner {
                        width: parent.width
                        visible: root.list.error !== "" && root.list.count > 0
                        list: root.list
                    }

                    GenreListError {
                        width: parent.width
                        height: 360
                        visible: root.list.error !== "" && root.list.count === 0
                        list: root.list
                        layout: "desktop"
                        retryAction: () => root.list.retry()
                    }
                    KxEmptyState {
                        objectName: "genre-empty"
                        width: parent.width
                        height: 360
                        visible: root.list.isEmpty
                        layout: "desktop"
                        title: "Chưa có phim"
                        detail: "Không có phim nào khớp bộ lọc này."
                    }
                    KxMovieGrid {
                        objectName: "genre-grid"
                        visible: root.list.loading || root.list.count > 0
                        width: parent.width
                        height: implicitHeight
                        shrinkWrap: true
                        interactive: false
                        loading: root.list.loading
                        textHeight: KxPosterSize.textHeightFor(KxPosterSize.desktop, true)
                        model: root.list
                        delegate: GenrePoster {
                            page: root.page
                            card: model?.item ?? null
                            size: KxPosterSize.desktop
                        }
                    }

                    KxPagination {
                        objectName: "genre-pager"
                        width: parent.width
                        current: Math.max(1, root.list.page)
                        total: root.pages
                        interactive: !root.list.loading
                        onPageChosen: page => root.list.goToPage(page)
                    }
                }

                GenreRankingAside {
                    width: root.sideBySide ? 340 : parent.width
                    page: root.page
                }
            }
        }
    }
}
