import QtQuick
import Tavirelo

// The rankings page on the TV layout: "Phim xem nhiều" with its day, week and month chips, or "Top Cường
// Giả", each list two columns wide and walked by the remote. Select on a title opens it; leaderboard rows
// take the focus so that they can be read one by one but do nothing on select. The chosen tab and range
// live while the view does.
FocusScope {
    id: root

    required property Item page

    property bool leaderboard: false
    property string range: "week"

    objectName: "tv-ranking"
    focus: true
    Keys.onUpPressed: event => { chips.focusSelected(); event.accepted = true }

    Row {
        id: header

        x: 48
        y: 32
        spacing: 16

        KxTvButton {
            objectName: "tv-rank-back"
            icon: KxIcons.back
            semanticLabel: "Quay lại"
            action: () => root.page.back()
        }
        KxText {
            anchors.verticalCenter: parent.verticalCenter
            text: "Bảng xếp hạng"
            textStyle: KxTextStyles.heroTitleDesktop
            Accessible.role: Accessible.Heading
        }
    }

    // "Phim xem nhiều" takes the focus once the view is shown.
    TvInitialFocus {
        id: chips

        function focusSelected() {
            (root.leaderboard ? usersTab : moviesTab).forceActiveFocus()
        }

        anchors { top: header.bottom; topMargin: 20; left: parent.left; right: parent.right; leftMargin: 48; rightMargin: 48 }
        height: chipRow.height
        Keys.onLeftPressed: event => { KxFocus.stepFocusWithin(chips, false); event.accepted = true }
        Keys.onRightPressed: event => { KxFocus.stepFocusWithin(chips, true); event.accepted = true }
        Keys.onDownPressed: event => { lists.forceActiveFocus(); event.accepted = true }

        Flow {
            id: chipRow

            width: parent.width
            spacing: 12

            KxFilterChip {
                id: moviesTab

                objectName: "tv-rank-tab-movies"
                layout: "tv"
                label: "Phim xem nhiều"
                selected: !root.leaderboard
                action: () => root.leaderboard = false
            }
            KxFilterChip {
                id: usersTab

                objectName: "tv-rank-tab-users"
                layout: "tv"
                label: "Top Cường Giả"
                selected: root.leaderboard
                action: () => root.leaderboard = true
            }
            Item { width: 24; height: 1; visible: !root.leaderboard }
            Repeater {
                model: root.leaderboard ? [] : root.page.ranges

                KxFilterChip {
                    required property var modelData

                    objectName: "tv-rank-range-" + modelData.key
                    layout: "tv"
                    label: modelData.label
                    selected: root.range === modelData.key
                    action: () => root.range = modelData.key
                }
            }
        }
    }

    FocusScope {
        id: lists

        anchors { top: chips.bottom; topMargin: 24; left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 48; rightMargin: 48; bottomMargin: 24 }

        Loader {
            anchors.fill: parent
            focus: true
            sourceComponent: root.leaderboard ? usersList : moviesList
            onLoaded: item.focus = true
        }
    }

    Component {
        id: moviesList

        TvRankingList {
            objectName: "tv-rank-movies"
            watch: rankingWatch
            cells: rankingWatch.hasValue ? rankingWatch.value.items : []
            failedTitle: "Không tải được bảng xếp hạng"
            emptyTitle: "Chưa có dữ liệu xếp hạng"
            cell: RankingMovieRow {
                tv: true
                item: modelData
                range: root.range
                objectName: "tv-rank-" + root.range + "-" + modelData.rank + "-" + modelData.movie.id
                onOpen: card => root.page.openMovie(card)
            }

            Watch { id: rankingWatch; provider: "rankingProvider"; arg: root.range }
        }
    }
    Component {
        id: usersList

        TvRankingList {
            id: usersApi

            readonly property string apiBase: ShopImages.apiBase(root)

            objectName: "tv-rank-users"
            watch: boardWatch
            cells: boardWatch.hasValue ? RankingRules.displayRows(boardWatch.value) : []
            headerText: "Xếp theo tu vi. Xem tập +1, bình luận +10, thích phim +100 tu vi."
            failedTitle: "Không tải được Top Cường Giả"
            emptyTitle: "Chưa có cường giả nào"
            cell: KxTvFocusable {
                padding: 0
                radius: 12
                focusScale: 1.02
                semanticLabel: row.Accessible.name
                contentItem: LeaderboardUserRow {
                    id: row

                    tv: true
                    entry: modelData
                    apiBase: usersApi.apiBase
                }
            }

            Watch { id: boardWatch; provider: "leaderboardProvider" }
        }
    }
}
