import QtQuick
import QtQuick.Layouts
import Tavirelo

// The story library on the TV layout: the history and the favourites as tabs, each story in a tile with
// its remove button beside it (removed at once), and "Xóa lịch sử" after a question while the history has
// entries.
FocusScope {
    id: root

    required property Item page

    readonly property var library: page.libraryState
    readonly property int tab: Math.max(0, Math.min(1, page.tab))
    readonly property var marks: tab === 0 ? library.history : library.favorites
    readonly property bool emptyShown: library.loaded && marks.length === 0

    function setTab(value) {
        page.tab = value
    }
    function remove(slug) {
        if (tab === 0)
            library.removeHistory(slug)
        else
            library.removeFavorite(slug)
    }
    function clearHistory() {
        KxDialogs.showKxConfirmDialog(root, "Xóa lịch sử đọc?",
                                      "Danh sách truyện đã đọc trên máy này sẽ bị xóa. Truyện yêu thích không bị ảnh hưởng.",
                                      "Xóa", { destructive: true, layout: "tv" }).then(confirmed => {
            if (confirmed)
                root.library.clearHistory()
        })
    }

    objectName: "tv-story-library"
    focus: true
    onEmptyShownChanged: if (emptyShown) Qt.callLater(() => (tab === 0 ? historyTab : favoritesTab).forceActiveFocus())

    TvStoryKeys {
        id: keys
        view: root
        backAction: () => StoryPieces.freeHdBack(root.page.router, "/truyen")
    }
    Keys.onPressed: event => event.accepted = keys.handle(event)

    ColumnLayout {
        anchors { fill: parent; leftMargin: 38; rightMargin: 38; topMargin: 36 }
        spacing: 16

        TvStoryHeader {
            Layout.fillWidth: true
            title: "Truyện của tôi"
            backAction: keys.backAction

            KxTvButton {
                objectName: "story-library-clear"
                visible: root.library.history.length > 0
                label: "Xóa lịch sử"
                icon: KxIcons.trash
                action: visible ? () => root.clearHistory() : null
            }
        }
        Row {
            spacing: 10

            TvStoryChip {
                id: historyTab
                objectName: "story-library-tab-history"
                label: "Đang đọc (" + root.library.history.length + ")"
                selected: root.tab === 0
                action: () => root.setTab(0)
            }
            TvStoryChip {
                id: favoritesTab
                objectName: "story-library-tab-favorites"
                label: "Yêu thích (" + root.library.favorites.length + ")"
                selected: root.tab === 1
                action: () => root.setTab(1)
            }
        }
        TvInitialFocus {
            Layout.fillWidth: true
            Layout.fillHeight: true
            key: root.tab + "-" + root.library.loaded + "-" + (root.marks.length > 0)

            KxEmptyState {
                objectName: "tv-story-library-empty"
                anchors.centerIn: parent
                visible: root.emptyShown
                layout: "tv"
                icon: KxIcons.book
                title: root.tab === 0 ? "Chưa đọc truyện nào" : "Chưa có truyện yêu thích"
                detail: root.tab === 0 ? "Truyện bạn mở đọc sẽ hiện ở đây để đọc tiếp."
                                       : "Bấm \"Yêu thích\" ở trang truyện để lưu lại đây."
            }
            TvStoryGrid {
                id: grid
                objectName: "tv-story-marks-" + root.tab
                anchors { fill: parent; bottomMargin: 34 }
                visible: root.marks.length > 0
                columns: 2
                tileHeight: 112
                rowGap: 16
                model: root.marks
                delegate: FocusScope {
                    id: tile
                    required property var modelData
                    required property int index
                    readonly property bool showsChapter: root.tab === 0 && modelData.n > 0

                    width: grid.cellWidth
                    height: grid.cellHeight

                    TvStoryCard {
                        objectName: "story-mark-" + slug
                        x: grid.tileX(tile.index)
                        width: grid.tileWidth - remove.width - 10
                        height: 112
                        focus: true
                        slug: tile.modelData.slug
                        title: tile.modelData.title
                        line: tile.showsChapter ? "Đọc tới " + StoryLogic.chapterLabel(tile.modelData.n, tile.modelData.chapterTitle)
                                                : tile.modelData.author
                        lineGold: tile.showsChapter
                        chapterCount: tile.modelData.chapterCount
                        hasAudio: tile.modelData.hasAudio
                        action: () => { if (root.page.router) root.page.router.push(Routes.story(tile.modelData.slug), null) }
                        onActiveFocusChanged: if (activeFocus) grid.follow(tile.index)
                    }
                    KxTvButton {
                        id: remove
                        objectName: "story-mark-remove-" + tile.modelData.slug
                        x: grid.tileX(tile.index) + grid.tileWidth - width
                        y: (112 - height) / 2
                        icon: KxIcons.close
                        semanticLabel: root.tab === 0 ? "Xóa " + tile.modelData.title + " khỏi lịch sử"
                                                      : "Bỏ yêu thích " + tile.modelData.title
                        action: () => root.remove(tile.modelData.slug)
                        onActiveFocusChanged: if (activeFocus) grid.follow(tile.index)
                    }
                }
            }
        }
    }
}
