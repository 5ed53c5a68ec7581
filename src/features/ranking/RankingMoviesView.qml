import QtQuick
import Tavirelo

// The most-watched titles of a range in the service's order: on the desktop the ranks 1 to 3 as large cards
// and the others in two columns, on the phone one row each.
Item {
    id: root

    required property string range
    property bool desktop: false

    signal open(var card)

    readonly property var items: rankingWatch.hasValue ? rankingWatch.value.items : []
    readonly property var topThree: desktop ? items.filter(item => item.rank >= 1 && item.rank <= 3) : []
    readonly property var rest: desktop ? items.filter(item => item.rank < 1 || item.rank > 3) : items
    readonly property bool failed: rankingWatch.failure !== null && !rankingWatch.loading
    readonly property real columnWidth: desktop ? (width - 16) / 2 : width

    objectName: "ranking-movies"
    implicitHeight: failed ? error.height : rankingWatch.loading && !rankingWatch.hasValue ? loading.implicitHeight
                  : items.length === 0 ? empty.height : column.implicitHeight

    Watch { id: rankingWatch; provider: "rankingProvider"; arg: root.range }

    KxLoadingState {
        id: loading

        width: parent.width
        visible: rankingWatch.loading && !rankingWatch.hasValue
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
        failedTitle: "Không tải được bảng xếp hạng"
        failure: rankingWatch.failure
        retryAction: () => rankingWatch.invalidate()
    }
    KxEmptyState {
        id: empty

        objectName: "ranking-empty"
        width: parent.width
        height: 320
        visible: !root.failed && rankingWatch.hasValue && root.items.length === 0
        layout: root.desktop ? "desktop" : "phone"
        title: "Chưa có dữ liệu xếp hạng"
    }
    Column {
        id: column

        visible: !root.failed && root.items.length > 0
        width: parent.width
        spacing: 16

        Flow {
            visible: root.topThree.length > 0
            width: parent.width
            spacing: 16

            Repeater {
                model: root.topThree

                RankingTopCard {
                    required property var modelData

                    item: modelData
                    range: root.range
                    onOpen: card => root.open(card)
                }
            }
        }
        Flow {
            objectName: "ranking-rest"
            visible: root.rest.length > 0
            width: parent.width
            spacing: root.desktop ? 16 : 10

            Repeater {
                model: root.rest

                RankingMovieRow {
                    required property var modelData

                    width: root.columnWidth
                    item: modelData
                    range: root.range
                    onOpen: card => root.open(card)
                }
            }
        }
    }
}
