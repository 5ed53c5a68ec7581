import QtQuick
import Tavirelo

// The cultivation leaderboard in the service's order, with the caller's own entry last when the service
// did not list it: two columns on the desktop, one on the phone. The shop's tab shows the shop's form of the
// rows, 8 apart.
Item {
    id: root

    property bool desktop: false
    property bool shop: false

    readonly property var rows: boardWatch.hasValue ? RankingRules.displayRows(boardWatch.value) : []
    readonly property bool failed: boardWatch.failure !== null && !boardWatch.loading
    readonly property real columnWidth: desktop ? (width - 16) / 2 : width
    readonly property string apiBase: ShopImages.apiBase(root)

    objectName: "ranking-users"
    implicitHeight: failed ? error.height : boardWatch.loading && !boardWatch.hasValue ? loading.implicitHeight
                  : rows.length === 0 ? empty.height : column.implicitHeight

    Watch { id: boardWatch; provider: "leaderboardProvider" }

    KxLoadingState {
        id: loading

        width: parent.width
        visible: boardWatch.loading && !boardWatch.hasValue
        variant: KxLoadingVariant.list
        count: 6
        layout: root.desktop ? "desktop" : "phone"
        label: "Đang tải"
    }
    RankingError {
        id: error

        width: parent.width
        visible: root.failed
        layout: root.desktop ? "desktop" : "phone"
        failedTitle: "Không tải được Top Cường Giả"
        failure: boardWatch.failure
        retryAction: () => boardWatch.invalidate()
    }
    KxEmptyState {
        id: empty

        objectName: "leaderboard-empty"
        width: parent.width
        height: 320
        visible: !root.failed && boardWatch.hasValue && root.rows.length === 0
        layout: root.desktop ? "desktop" : "phone"
        title: "Chưa có cường giả nào"
    }
    Column {
        id: column

        visible: !root.failed && root.rows.length > 0
        width: parent.width
        spacing: 12

        KxText {
            objectName: "leaderboard-explanation"
            width: parent.width
            text: "Xếp theo tu vi. Xem tập +1, bình luận +10, thích phim +100 tu vi."
            textStyle: KxTextStyles.itemMeta
            wrapMode: Text.Wrap
        }
        Grid {
            width: parent.width
            columns: root.desktop ? 2 : 1
            columnSpacing: 16
            rowSpacing: root.shop ? 8 : root.desktop ? 16 : 10

            Repeater {
                model: root.rows

                LeaderboardUserRow {
                    required property var modelData

                    width: root.columnWidth
                    entry: modelData
                    apiBase: root.apiBase
                    shop: root.shop
                }
            }
        }
    }
}
