import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavirelo

// The story catalogue ("/truyen", "?tacgia=" filters by an author): one server page of 20 at a time, found
// by title after a pause in typing, filtered by one author, with the viewer's favourites first on page 1.
Rectangle {
    id: root

    property var routeState: ({})
    property string author

    readonly property var router: routerWatch.hasValue ? routerWatch.value : null
    readonly property bool tv: KxLayout.layout === "tv"
    readonly property bool desktop: KxLayout.layout === "desktop"
    readonly property alias listState: list

    function openStory(slug) {
        if (router)
            router.push(Routes.story(slug), null)
    }
    function pickAuthor() {
        authorSheet.open()
    }

    objectName: "story-list-screen"
    color: KxTheme.background

    Watch { id: routerWatch; provider: "routerProvider" }

    StoryListState {
        id: list
        author: root.author
    }

    // The phone and desktop page; the TV layout shows its own view instead.
    Item {
        anchors.fill: parent
        visible: !root.tv

        KxTopBar {
            id: topBar
            anchors { left: parent.left; right: parent.right; top: parent.top }
            title: "Truyện"
            backAction: () => StoryPieces.freeHdBack(root.router, "/")

            KxIconButton {
                objectName: "story-open-library"
                icon: KxIcons.book
                label: "Truyện của tôi: lịch sử đọc và yêu thích"
                action: () => { if (root.router) root.router.push(Routes.storyLibrary(false), null) }
            }
        }

        ColumnLayout {
            id: column
            anchors { top: topBar.bottom; bottom: parent.bottom; horizontalCenter: parent.horizontalCenter }
            width: Math.min(980, root.width) - (root.desktop ? 64 : 32)
            spacing: 12

            KxTextField {
                objectName: "story-search"
                Layout.fillWidth: true
                hint: "Tìm truyện theo tên"
                semanticLabel: "Tìm truyện"
                leadingIcon: KxIcons.search
                enterKeyType: Qt.EnterKeySearch
                onChanged: text => list.searchChanged(text)
                onSubmitted: text => list.applySearch(text)
            }
            RowLayout {
                objectName: "story-author-row"
                visible: list.authors.length > 0 || list.author !== ""
                spacing: 8

                StoryTap {
                    id: chip
                    readonly property bool selected: list.author !== ""
                    objectName: "story-author-filter"
                    Layout.maximumWidth: column.width - 56
                    implicitHeight: 36
                    radius: 18
                    label: selected ? "Đang lọc theo tác giả " + list.authorLabel : "Lọc theo tác giả"
                    action: () => root.pickAuthor()
                    background: Rectangle {
                        radius: 18
                        color: chip.selected ? KxTheme.goldFill : KxTheme.surface
                        border.width: 1
                        border.color: chip.selected ? KxTheme.gold : KxTheme.border
                    }
                    contentItem: RowLayout {
                        spacing: 6
                        KxIcon {
                            Layout.leftMargin: 12
                            svg: KxIcons.user
                            size: 16
                            color: chip.selected ? KxTheme.gold : KxTheme.textSoft
                        }
                        Text {
                            objectName: "story-author-label"
                            Layout.fillWidth: true
                            text: list.authorLabel
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: chip.selected ? KxTheme.gold : KxTheme.textPrimary
                            font.family: "BeVietnamPro"
                            font.pixelSize: 14
                            font.weight: 600
                        }
                        KxIcon {
                            Layout.rightMargin: 10
                            svg: KxIcons.chevronRight
                            rotation: 90
                            size: 14
                            color: chip.selected ? KxTheme.gold : KxTheme.textSoft
                        }
                    }
                }
                KxIconButton {
                    objectName: "story-author-clear"
                    visible: list.author !== ""
                    icon: KxIcons.close
                    label: "Bỏ lọc tác giả"
                    size: 36
                    iconSize: 18
                    action: () => list.pickAuthor("")
                }
            }
            Text {
                objectName: "story-count"
                visible: list.total > 0
                textFormat: Text.PlainText
                text: list.total + " truyện"
                color: KxTheme.textMuted
                font.family: "BeVietnamPro"
                font.pixelSize: 13
            }
            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true

                Column {
                    objectName: "story-list-skeleton"
                    visible: list.loading
                    width: parent.width
                    spacing: 10
                    Repeater {
                        model: 5
                        KxSkeleton { width: parent.width; height: 92; radius: 14 }
                    }
                }
                StoryErrorView {
                    anchors.centerIn: parent
                    visible: !list.loading && list.error !== null
                    error: list.error
                    layout: KxLayout.layout
                    retryAction: () => list.retry()
                }
                KxEmptyState {
                    objectName: "story-list-empty"
                    anchors.centerIn: parent
                    visible: !list.loading && list.error === null && list.stories.length === 0
                    layout: KxLayout.layout
                    icon: KxIcons.search
                    title: "Không có truyện phù hợp"
                    detail: "Thử từ khóa khác."
                }
                ListView {
                    id: stories
                    objectName: "story-list"
                    anchors.fill: parent
                    visible: !list.loading && list.error === null && list.stories.length > 0
                    model: visible ? list.stories : []
                    spacing: 10
                    bottomMargin: 16
                    boundsBehavior: Flickable.StopAtBounds
                    delegate: StoryCard {
                        required property var modelData
                        width: stories.width
                        story: modelData
                        favorite: list.favoriteSlugs.indexOf(modelData.slug) >= 0
                        action: () => root.openStory(modelData.slug)
                    }
                    footer: Item {
                        width: stories.width
                        height: list.pages > 1 ? pager.implicitHeight + 10 : 0
                        StoryPageBar {
                            id: pager
                            visible: list.pages > 1
                            y: 10
                            width: parent.width
                            page: list.page
                            pages: list.pages
                            pageAction: page => {
                                list.goPage(page)
                                stories.positionViewAtBeginning()
                            }
                        }
                    }
                }
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: root.tv
        focus: true
        sourceComponent: Component { TvStoryListView { page: root } }
    }

    Drawer {
        id: authorSheet
        objectName: "story-author-sheet"
        edge: Qt.BottomEdge
        width: root.width
        height: Math.min(sheetColumn.implicitHeight, root.height * 0.75)
        modal: true
        dim: true
        padding: 0
        background: Rectangle {
            radius: 24
            color: KxTheme.surface
        }
        contentItem: Column {
            id: sheetColumn
            Text {
                width: parent.width
                height: 56
                leftPadding: 20
                verticalAlignment: Text.AlignVCenter
                text: "Lọc theo tác giả"
                color: KxTheme.textPrimary
                font.family: "BeVietnamPro"
                font.pixelSize: 17
                font.weight: 800
            }
            Rectangle {
                width: parent.width
                height: 1
                color: KxTheme.border
            }
            ListView {
                id: authorList
                width: parent.width
                height: Math.min(contentHeight, root.height * 0.75 - 57)
                clip: true
                model: [{ slug: "", name: "Tất cả tác giả", storyCount: -1 }].concat(list.authors)
                delegate: StoryTap {
                    id: authorRow
                    required property var modelData
                    readonly property bool all: modelData.slug === ""
                    readonly property bool current: modelData.slug === list.author

                    objectName: all ? "story-author-all" : "story-author-" + modelData.slug
                    width: authorList.width
                    height: 52
                    radius: 0
                    label: all ? modelData.name : modelData.name + ", " + modelData.storyCount + " truyện"
                    action: () => {
                        authorSheet.close()
                        list.pickAuthor(modelData.slug)
                    }
                    background: Rectangle { color: authorRow.current ? KxTheme.goldFill : "transparent" }
                    contentItem: Item {
                        Text {
                            x: 20
                            width: parent.width - count.width - 52
                            anchors.verticalCenter: parent.verticalCenter
                            text: authorRow.modelData.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: authorRow.current ? KxTheme.gold : KxTheme.textPrimary
                            font.family: "BeVietnamPro"
                            font.pixelSize: 15
                            font.weight: authorRow.current ? 700 : 400
                        }
                        Text {
                            id: count
                            visible: !authorRow.all
                            anchors { right: parent.right; rightMargin: 20; verticalCenter: parent.verticalCenter }
                            textFormat: Text.PlainText
                            text: authorRow.modelData.storyCount + " truyện"
                            color: KxTheme.textMuted
                            font.family: "BeVietnamPro"
                            font.pixelSize: 13
                        }
                    }
                }
            }
        }
    }
}
