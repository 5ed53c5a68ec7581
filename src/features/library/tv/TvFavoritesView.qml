import QtQuick
import Tavirelo

// The favourites page on the TV layout: the titles in six columns, new episodes first when the service
// tells what the viewer watched, else the newest added; select opens the title. Favourites are added and
// removed on the title page only. The first title takes the focus when the grid shows.
FocusScope {
    id: root

    required property Item page

    readonly property var favorites: page.pageState
    readonly property bool loaded: favorites.status === "ready"

    objectName: "tv-favorites"
    focus: true

    Row {
        id: header

        x: 48
        y: 32
        width: parent.width - 96
        spacing: 16

        KxText {
            id: title

            text: "Yêu thích"
            textStyle: KxTextStyles.heroTitleDesktop
            Accessible.role: Accessible.Heading
        }
        KxText {
            objectName: "tv-fav-subtitle"
            anchors.baseline: title.baseline
            width: Math.min(implicitWidth, header.width - title.width - header.spacing)
            visible: root.favorites.tvSubtitle !== ""
            text: root.favorites.tvSubtitle
            font.pixelSize: 18
            color: KxTheme.textMuted
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    TvInitialFocus {
        id: body

        anchors { top: header.bottom; topMargin: 20; left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 40; rightMargin: 40 }
        key: root.favorites.status + "-" + (root.favorites.count > 0)

        Grid {
            readonly property real tileWidth: (width - 5 * 20) / 6

            width: parent.width
            visible: root.favorites.status === "loading"
            columns: 6
            spacing: 20

            Repeater {
                model: 12

                KxSkeleton { width: parent.tileWidth; height: parent.tileWidth * 1.5; radius: 14 }
            }
        }
        Loader {
            anchors.centerIn: parent
            width: parent.width
            active: root.favorites.status === "error"
            sourceComponent: LibraryErrorView {
                layout: "tv"
                failure: root.favorites.failure
                retryAction: () => root.favorites.reload()
            }
        }
        Loader {
            anchors.centerIn: parent
            width: parent.width
            active: root.loaded && root.favorites.count === 0
            sourceComponent: KxEmptyState {
                objectName: "tv-fav-empty"
                layout: "tv"
                icon: KxIcons.heart
                title: "Chưa có phim yêu thích"
                detail: "Bấm biểu tượng tim ở trang phim để lưu lại xem sau."
                actionLabel: "Khám phá phim"
                action: () => root.page.router.go("/")
            }
        }
        GridView {
            id: grid

            readonly property real tileWidth: (width - 5 * 24) / 6

            objectName: "tv-fav-grid"
            anchors.fill: parent
            visible: root.loaded && root.favorites.count > 0
            model: visible ? root.favorites.cells : null
            cellWidth: Math.max(1, width / 6 - 0.01)
            cellHeight: tileWidth * 1.5 + 55 + 24
            // The focus ring and the zoom of a tile may reach past the grid.
            clip: false
            focus: true
            topMargin: 12
            boundsBehavior: Flickable.StopAtBounds

            delegate: FocusScope {
                id: cell

                required property var model
                required property int index

                width: grid.cellWidth
                height: grid.cellHeight

                KxPosterCard {
                    readonly property var favorite: cell.model.row

                    objectName: "tv-fav-" + favorite.id
                    x: 12
                    width: grid.tileWidth
                    focus: true
                    size: KxPosterSize.tv
                    title: favorite.title
                    imageUrl: favorite.poster
                    topRightBadge: favorite.badge ?? ""
                    topRightTone: KxBadgeTone.gold
                    action: () => root.page.openMovie(favorite)
                    onActiveFocusChanged: if (activeFocus) grid.currentIndex = cell.index
                }
            }
        }
    }
}
