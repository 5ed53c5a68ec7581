import QtQuick
import QtQuick.Layouts
import Tavirelo

// The favourites page ("/yeu-thich"): the signed-in viewer's favourite titles as a poster grid, sorted by
// the page's choice (new episodes first when the service reports them, else the newest added), each opened
// on its title page or unfavourited with an undo (on TV only shown and opened). The list is loaded afresh
// on every visit.
Rectangle {
    id: root

    property var routeState: ({})

    readonly property var router: routerWatch.hasValue ? routerWatch.value : null
    readonly property bool desktop: KxLayout.layout === "desktop"
    readonly property alias pageState: favorites
    readonly property string heading: favorites.count < 0 ? "Yêu thích" : "Yêu thích · " + favorites.count
    readonly property bool sortShown: favorites.count >= 2

    function back() {
        if (!router)
            return
        if (router.canPop)
            router.pop()
        else
            router.go("/tai-khoan")
    }

    function openMovie(cell) {
        if (router && cell)
            router.push(Routes.movie(cell.alias), null)
    }

    function unfavorite(cell) {
        if (!cell)
            return
        KxDialogs.hideSnackBar()
        const title = cell.title
        const movieId = cell.id
        favorites.unfavorite(movieId).then(outcome => {
            if (outcome === "removed") {
                KxDialogs.showSnackBar(root, "Đã bỏ yêu thích " + title, 0, {
                    persistent: true,
                    actionLabel: "Hoàn tác",
                    action: () => favorites.restore(movieId).then(restored => {
                        if (!restored)
                            KxDialogs.showSnackBar(root, "Không hoàn tác được. Thử lại sau.", 4000)
                    })
                })
            } else if (outcome === "failed") {
                KxDialogs.showSnackBar(root, "Không bỏ yêu thích được. Thử lại sau.", 4000)
            }
        })
    }

    objectName: "favorites-screen"
    color: KxTheme.background

    Watch { id: routerWatch; provider: "routerProvider" }

    FavoritesPageState { id: favorites }

    LayoutSwitch {
        anchors.fill: parent
        focus: true
        phone: phoneFrame
        desktop: desktopFrame
        tv: tvPage
    }

    Component {
        id: tvPage

        TvFavoritesView { page: root }
    }

    Component {
        id: sortButton

        FavoritesSortButton {
            options: favorites.sortOptions
            current: favorites.sort
            currentLabel: favorites.sortLabel
            chooseAction: name => favorites.chooseSort(name)
        }
    }

    Component {
        id: phoneFrame

        Item {
            KxTopBar {
                id: topBar
                anchors { left: parent.left; right: parent.right; top: parent.top }
                title: root.heading
                backAction: () => root.back()

                Loader {
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    active: root.sortShown
                    sourceComponent: sortButton
                }
            }
            FavoritesBody {
                anchors { left: parent.left; right: parent.right; top: topBar.bottom; bottom: parent.bottom }
                page: root
            }
        }
    }

    Component {
        id: desktopFrame

        ColumnLayout {
            spacing: 12

            RowLayout {
                Layout.fillWidth: true
                Layout.maximumWidth: 1280
                Layout.alignment: Qt.AlignHCenter
                Layout.leftMargin: 32
                Layout.rightMargin: 32
                Layout.topMargin: 20
                spacing: 8

                KxIconButton {
                    objectName: "favorites-back"
                    icon: KxIcons.back
                    label: "Quay lại"
                    action: () => root.back()
                }
                KxText {
                    objectName: "favorites-heading"
                    Layout.fillWidth: true
                    text: root.heading
                    textStyle: KxTextStyles.pageTitle
                    elide: Text.ElideRight
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Loader {
                    active: root.sortShown
                    sourceComponent: sortButton
                }
            }
            FavoritesBody {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.maximumWidth: 1280
                Layout.alignment: Qt.AlignHCenter
                Layout.leftMargin: 32
                Layout.rightMargin: 32
                page: root
            }
        }
    }
}
