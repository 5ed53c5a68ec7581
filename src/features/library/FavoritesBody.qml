import QtQuick
import Tavirelo

// The favourites page's body by the state of its list: the grid (12 placeholders while loading), the empty
// state, or the error with a retry.
Item {
    id: root

    required property var page

    readonly property var pageState: page.pageState
    readonly property string layout: page.desktop ? "desktop" : "phone"

    KxMovieGrid {
        id: grid
        objectName: "favorites-grid"
        anchors.fill: parent
        visible: root.pageState.status === "loading" || root.pageState.count > 0
        loading: root.pageState.status === "loading"
        model: root.pageState.cells
        leftPadding: root.page.desktop ? 0 : 16
        rightPadding: root.page.desktop ? 0 : 16
        topPadding: 8
        bottomPadding: 24
        textHeight: root.page.desktop ? 70 : 74
        columns: root.page.desktop ? 0 : Math.min(6, KxGridMetrics.kxGridColumns(width - 32, 16))
        delegate: FavoriteCell {
            cell: model ? model.row : null
            desktop: root.page.desktop
            openAction: cell => root.page.openMovie(cell)
            unfavoriteAction: cell => root.page.unfavorite(cell)
        }

        KxPullRefresh {
            flickable: grid.view
            refresh: () => root.pageState.reload()
        }
    }

    KxEmptyState {
        objectName: "favorites-empty"
        anchors.fill: parent
        visible: root.pageState.count === 0
        layout: root.layout
        icon: KxIcons.heart
        title: "Chưa có phim yêu thích"
        detail: "Bấm biểu tượng tim ở trang phim để lưu lại xem sau."
        actionLabel: "Khám phá phim"
        action: () => root.page.router.go("/")
    }

    LibraryErrorView {
        anchors.fill: parent
        visible: root.pageState.status === "error"
        layout: root.layout
        failure: root.pageState.failure
        retryAction: () => root.pageState.reload()
    }
}
