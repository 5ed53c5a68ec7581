import QtQuick
import QtQuick.Layouts
import Tavirelo

// "Truyện của tôi" ("/truyen/cua-toi", "?tab=yeu-thich" opens the favourites): the stories read on this
// device and the favourite ones, each opened on its story page, removed, and the history cleared after a
// question.
Rectangle {
    id: root

    property var routeState: ({})
    property bool favoritesTab: false
    property int tab: favoritesTab ? 1 : 0

    readonly property var router: routerWatch.hasValue ? routerWatch.value : null
    readonly property bool tv: KxLayout.layout === "tv"
    readonly property real sideMargin: KxLayout.layout === "desktop" ? 32 : 16
    readonly property alias libraryState: library

    function openStory(slug) {
        if (router)
            router.push(Routes.story(slug), null)
    }
    function clearHistory() {
        KxDialogs.showKxConfirmDialog(root, "Xóa lịch sử đọc?",
                                      "Danh sách truyện đã đọc trên máy này sẽ bị xóa. Truyện yêu thích không bị ảnh hưởng.",
                                      "Xóa", { destructive: true }).then(confirmed => {
            if (confirmed)
                library.clearHistory()
        })
    }

    objectName: "story-library-screen"
    color: KxTheme.background

    Watch { id: routerWatch; provider: "routerProvider" }

    StoryLibraryState { id: library }

    // The phone and desktop page; the TV layout shows its own view instead.
    Item {
        anchors.fill: parent
        visible: !root.tv

        KxTopBar {
            id: topBar
            anchors { left: parent.left; right: parent.right; top: parent.top }
            title: "Truyện của tôi"
            backAction: () => StoryPieces.freeHdBack(root.router, "/truyen")

            KxIconButton {
                objectName: "story-library-clear"
                visible: library.history.length > 0
                icon: KxIcons.trash
                label: "Xóa lịch sử đọc"
                action: () => root.clearHistory()
            }
        }

        ColumnLayout {
            anchors { top: topBar.bottom; bottom: parent.bottom; horizontalCenter: parent.horizontalCenter }
            width: Math.min(980, root.width)
            spacing: 0

            component Tab: StoryTap {
                id: tabButton
                property int index
                property string text
                readonly property bool selected: root.tab === index
                Layout.fillWidth: true
                implicitHeight: 46
                radius: 0
                label: text
                action: () => root.tab = index
                contentItem: Item {
                    Text {
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        text: tabButton.text
                        color: tabButton.selected ? KxTheme.gold : KxTheme.textMuted
                        font.family: "BeVietnamPro"
                        font.pixelSize: 14
                        font.weight: 600
                    }
                    Rectangle {
                        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                        height: 2
                        visible: tabButton.selected
                        color: KxTheme.gold
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: root.sideMargin
                Layout.rightMargin: root.sideMargin
                spacing: 0
                Tab {
                    objectName: "story-library-tab-history"
                    index: 0
                    text: "Đang đọc (" + library.history.length + ")"
                }
                Tab {
                    objectName: "story-library-tab-favorites"
                    index: 1
                    text: "Yêu thích (" + library.favorites.length + ")"
                }
            }
            StackLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                currentIndex: root.tab

                StoryMarkList {
                    objectName: "story-library-history"
                    marks: library.history
                    historyList: true
                    sideMargin: root.sideMargin
                    emptyTitle: "Chưa đọc truyện nào"
                    emptyDetail: "Truyện bạn mở đọc sẽ hiện ở đây để đọc tiếp."
                    openAction: slug => root.openStory(slug)
                    removeAction: slug => library.removeHistory(slug)
                }
                StoryMarkList {
                    objectName: "story-library-favorites"
                    marks: library.favorites
                    sideMargin: root.sideMargin
                    emptyTitle: "Chưa có truyện yêu thích"
                    emptyDetail: "Bấm \"Yêu thích\" ở trang truyện để lưu lại đây."
                    openAction: slug => root.openStory(slug)
                    removeAction: slug => library.removeFavorite(slug)
                }
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: root.tv
        focus: true
        sourceComponent: Component { TvStoryLibraryView { page: root } }
    }
}
