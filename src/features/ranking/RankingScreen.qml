import QtQuick
import QtQuick.Controls
import Tavirelo

// The rankings ("/bang-xep-hang"): "Phim xem nhiều", the most-watched titles of the day, week or month in the
// service's order, and "Top Cường Giả", the cultivation leaderboard. Each range is fetched once a run (a
// retry fetches it again); the leaderboard again when the signed-in user changes. The TV layout has a view
// of its own with the same lists.
Rectangle {
    id: root

    // The router's state of the page; the page reads nothing from its address.
    property var routeState: ({})
    property bool leaderboard: false
    property string range: "week"

    readonly property var router: routerWatch.hasValue ? routerWatch.value : null
    readonly property var ranges: [{ key: "day", label: "Ngày" }, { key: "week", label: "Tuần" }, { key: "month", label: "Tháng" }]

    function back() {
        if (!router)
            return
        if (router.canPop)
            router.pop()
        else
            router.go("/")
    }

    function openMovie(card) {
        if (router)
            router.push(Routes.movie(card.alias), null)
    }

    objectName: "ranking-screen"
    color: KxTheme.background

    Watch { id: routerWatch; provider: "routerProvider" }

    component Tabs: Rectangle {
        id: tabs

        implicitHeight: 44
        radius: 12
        color: KxTheme.surface

        Row {
            anchors.fill: parent
            anchors.margins: 4

            Repeater {
                model: [{ label: "Phim xem nhiều", users: false, name: "ranking-tab-movies" },
                        { label: "Top Cường Giả", users: true, name: "ranking-tab-users" }]

                KxTvFocusable {
                    id: tab

                    required property var modelData

                    readonly property bool selected: root.leaderboard === modelData.users

                    objectName: modelData.name
                    width: parent.width / 2
                    height: parent.height
                    padding: 0
                    radius: 9
                    ringWidth: 2
                    ringGap: 0
                    semanticLabel: modelData.label
                    Accessible.selected: selected
                    action: () => root.leaderboard = modelData.users

                    contentItem: Rectangle {
                        radius: 9
                        color: tab.selected ? KxTheme.surfaceHigh : "transparent"

                        KxText {
                            anchors.centerIn: parent
                            width: parent.width - 8
                            text: tab.modelData.label
                            textStyle: KxTextStyles.itemTitle
                            color: tab.selected ? KxTheme.textPrimary : KxTheme.textMuted
                            horizontalAlignment: Text.AlignHCenter
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            Accessible.ignored: true
                        }
                    }
                }
            }
        }
    }

    component RangeChips: Row {
        property string layout: "desktop"

        visible: !root.leaderboard
        spacing: 8

        Repeater {
            model: root.ranges

            KxFilterChip {
                required property var modelData

                objectName: "ranking-range-" + modelData.key
                label: modelData.label
                selected: root.range === modelData.key
                layout: parent.layout
                action: () => root.range = modelData.key
            }
        }
    }

    component Content: Loader {
        property bool desktop: false

        sourceComponent: root.leaderboard ? usersView : moviesView

        Component {
            id: moviesView

            RankingMoviesView {
                range: root.range
                desktop: parent.desktop
                onOpen: card => root.openMovie(card)
            }
        }
        Component {
            id: usersView

            RankingUsersView { desktop: parent.desktop }
        }
    }

    LayoutSwitch {
        anchors.fill: parent
        focus: true
        phone: phoneFrame
        desktop: desktopFrame
        tv: tvFrame
    }

    Component {
        id: tvFrame

        TvRankingView { page: root }
    }

    Component {
        id: desktopFrame

        Flickable {
            id: flick

            objectName: "ranking-scroll"
            contentHeight: column.height + 48
            clip: true
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: column

                x: Math.max(24, (flick.width - width) / 2)
                y: 24
                width: Math.min(1100, flick.width - 48)
                spacing: 18

                Row {
                    width: parent.width
                    height: 44
                    spacing: 10

                    KxIconButton {
                        id: back

                        objectName: "ranking-back"
                        anchors.verticalCenter: parent.verticalCenter
                        icon: KxIcons.back
                        label: "Quay lại"
                        action: () => root.back()
                    }
                    KxText {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - back.width - tabs.width - 2 * parent.spacing
                        text: "Bảng xếp hạng"
                        textStyle: KxTextStyles.pageHeading
                        color: KxTheme.textPrimary
                        elide: Text.ElideRight
                    }
                    Tabs {
                        id: tabs

                        anchors.verticalCenter: parent.verticalCenter
                        width: 340
                    }
                }
                RangeChips { layout: "desktop" }
                Content {
                    width: parent.width
                    desktop: true
                }
            }
        }
    }

    Component {
        id: phoneFrame

        Item {
            KxTopBar {
                id: topBar

                width: parent.width
                title: "Bảng xếp hạng"
                backAction: () => root.back()
            }
            Flickable {
                id: flick

                objectName: "ranking-scroll"
                anchors { top: topBar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
                contentHeight: column.height + 24
                clip: true
                ScrollBar.vertical: ScrollBar {}

                Column {
                    id: column

                    x: 16
                    width: flick.width - 32
                    spacing: 14

                    Tabs { width: parent.width }
                    RangeChips { layout: "phone" }
                    Content { width: parent.width }
                }
            }
        }
    }
}
