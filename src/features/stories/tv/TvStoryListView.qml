import QtQuick
import QtQuick.Layouts
import Tavirelo

// The story catalogue on the TV layout: the author chips, the stories three a row with the favourites
// first on page 1, and the pager. There is no search on TV.
FocusScope {
    id: root

    required property Item page

    readonly property var list: page.listState
    readonly property bool showsGrid: !list.loading && list.error === null && list.stories.length > 0
    readonly property bool nothingShown: !list.loading && list.stories.length === 0

    // Activating the chosen author again goes back to its first page.
    function pickAuthor(slug) {
        if (slug === list.author)
            list.goPage(1)
        else
            list.pickAuthor(slug)
    }

    objectName: "tv-story-list"
    focus: true
    onNothingShownChanged: if (nothingShown) Qt.callLater(header.focusBack)

    TvStoryKeys {
        id: keys
        view: root
        backAction: () => StoryPieces.freeHdBack(root.page.router, "/")
    }
    Keys.onPressed: event => event.accepted = keys.handle(event)

    ColumnLayout {
        anchors { fill: parent; leftMargin: 38; rightMargin: 38; topMargin: 36 }
        spacing: 16

        TvStoryHeader {
            id: header
            Layout.fillWidth: true
            title: "Truyện"
            subtitle: root.list.total > 0 ? root.list.total + " truyện" : ""
            backAction: keys.backAction

            KxTvButton {
                objectName: "story-open-library"
                label: "Truyện của tôi"
                icon: KxIcons.book
                action: () => { if (root.page.router) root.page.router.push(Routes.storyLibrary(false), null) }
            }
        }
        ListView {
            objectName: "tv-story-authors"
            Layout.fillWidth: true
            Layout.preferredHeight: 58
            visible: root.list.authors.length > 0 || root.list.author !== ""
            orientation: ListView.Horizontal
            spacing: 10
            clip: false
            model: [{ slug: "", label: "Tất cả tác giả" }].concat(root.list.authors.map(
                       author => ({ slug: author.slug, label: author.name + " (" + author.storyCount + ")" })))
            delegate: TvStoryChip {
                required property var modelData
                required property int index
                y: 7
                objectName: modelData.slug === "" ? "story-author-all" : "story-author-" + modelData.slug
                label: modelData.label
                selected: modelData.slug === root.list.author
                action: () => root.pickAuthor(modelData.slug)
                onActiveFocusChanged: if (activeFocus) ListView.view.positionViewAtIndex(index, ListView.Contain)
            }
        }
        TvInitialFocus {
            Layout.fillWidth: true
            Layout.fillHeight: true
            key: root.list.loading + "-" + root.showsGrid + "-" + root.list.page + "-" + root.list.author

            Grid {
                objectName: "tv-story-skeleton"
                visible: root.list.loading
                width: parent.width
                columns: 3
                rowSpacing: 18
                columnSpacing: 20

                Repeater {
                    model: 9
                    KxSkeleton { width: (parent.width - 40) / 3; height: 124; radius: 14 }
                }
            }
            StoryErrorView {
                anchors.centerIn: parent
                visible: !root.list.loading && root.list.error !== null
                error: root.list.error
                layout: "tv"
                retryAction: () => root.list.retry()
            }
            KxEmptyState {
                objectName: "tv-story-empty"
                anchors.centerIn: parent
                visible: !root.list.loading && root.list.error === null && root.list.stories.length === 0
                layout: "tv"
                icon: KxIcons.book
                title: "Không có truyện phù hợp"
                detail: "Thử chọn tác giả khác."
            }
            ColumnLayout {
                anchors.fill: parent
                visible: root.showsGrid
                spacing: 0

                TvStoryGrid {
                    id: grid
                    objectName: "tv-story-grid"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    model: root.showsGrid ? root.list.stories : []
                    delegate: FocusScope {
                        required property var modelData
                        required property int index
                        width: grid.cellWidth
                        height: grid.cellHeight

                        TvStoryCard {
                            objectName: "tv-story-card-" + slug
                            x: grid.tileX(index)
                            width: grid.tileWidth
                            height: 124
                            focus: true
                            slug: modelData.slug
                            title: modelData.title
                            favorite: root.list.favoriteSlugs.indexOf(modelData.slug) >= 0
                            line: modelData.author
                            chapterCount: modelData.chapterCount
                            hasAudio: modelData.audioChapterCount > 0
                            action: () => { if (root.page.router) root.page.router.push(Routes.story(modelData.slug), null) }
                            onActiveFocusChanged: if (activeFocus) grid.follow(index)
                        }
                    }
                }
                RowLayout {
                    objectName: "tv-story-pager"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.bottomMargin: 24
                    visible: root.list.pages > 1
                    spacing: 20

                    KxTvButton {
                        objectName: "tv-story-page-prev"
                        label: "Trang trước"
                        action: root.list.page >= 2 ? () => root.list.goPage(root.list.page - 1) : null
                    }
                    TvStoryText {
                        objectName: "tv-story-page-label"
                        text: "Trang " + root.list.page + " / " + root.list.pages
                        tone: KxTheme.gold
                        weight: 700
                    }
                    KxTvButton {
                        objectName: "tv-story-page-next"
                        label: "Trang sau"
                        action: root.list.page < root.list.pages ? () => root.list.goPage(root.list.page + 1) : null
                    }
                }
            }
        }
    }
}
