import QtQuick
import Tavirelo

// The history page's body by the state of its list: the day-grouped list with its footer while a further
// page loads or after it failed, the empty state, the error with a retry, or the loading rows.
Item {
    id: root

    required property var page

    readonly property var pageState: page.pageState
    readonly property string layout: page.desktop ? "desktop" : "phone"
    readonly property real sidePadding: page.desktop ? 0 : 16

    // Near the end (or with a list too short to scroll) the next page is asked for; the state sends one
    // request at a time and none after the last page.
    function loadNearEnd() {
        const remaining = Math.max(0, list.originY + list.contentHeight - list.height - list.contentY)
        if (remaining < 400 && pageState.hasMore && !pageState.loadingMore)
            pageState.loadMore()
    }

    ListView {
        id: list
        objectName: "history-list"
        anchors.fill: parent
        visible: root.pageState.hasItems
        clip: true
        spacing: 10
        model: root.pageState.rows
        boundsBehavior: Flickable.DragOverBounds
        onContentYChanged: root.loadNearEnd()
        onContentHeightChanged: if (contentHeight < height && !root.pageState.loadMoreFailed) Qt.callLater(root.loadNearEnd)

        delegate: Loader {
            required property var row

            width: ListView.view.width
            sourceComponent: row.kind === "label" ? dayLabel : entryRow

            Component {
                id: dayLabel

                KxText {
                    objectName: "history-day"
                    leftPadding: root.sidePadding
                    topPadding: 8
                    text: row.label
                    font.pixelSize: 12
                    font.weight: Font.Bold
                    color: KxTheme.textMuted
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
            }
            Component {
                id: entryRow

                Item {
                    implicitHeight: historyRow.implicitHeight

                    HistoryRow {
                        id: historyRow
                        anchors { left: parent.left; right: parent.right; leftMargin: root.sidePadding; rightMargin: root.sidePadding }
                        entry: row
                        desktop: root.page.desktop
                        openAction: entry => root.page.openEntry(entry)
                        removeAction: root.pageState.editSupported ? entry => root.page.removeMovie(entry) : null
                    }
                }
            }
        }

        footer: Item {
            width: ListView.view.width
            height: root.pageState.loadingMore || root.pageState.loadMoreFailed ? 64 : 16

            KxSpinner {
                objectName: "history-more-spinner"
                anchors.centerIn: parent
                visible: root.pageState.loadingMore
                Accessible.name: "Đang tải"
            }
            KxTextButton {
                objectName: "history-more-retry"
                anchors.centerIn: parent
                visible: root.pageState.loadMoreFailed
                label: "Không tải thêm được. Thử lại"
                action: () => root.pageState.loadMore()
            }
        }

        KxPullRefresh {
            flickable: list
            refresh: () => root.pageState.reload()
        }
    }

    KxEmptyState {
        objectName: "history-empty"
        anchors.fill: parent
        visible: root.pageState.status === "ready" && !root.pageState.hasItems
        layout: root.layout
        icon: KxIcons.history
        title: "Chưa có lịch sử xem"
        detail: "Những tập bạn đã xem sẽ hiện ở đây để xem tiếp."
        actionLabel: "Khám phá phim"
        action: () => root.page.router.go("/")
    }

    LibraryErrorView {
        anchors.fill: parent
        visible: root.pageState.status === "error"
        layout: root.layout
        failure: root.pageState.failure
        retryAction: () => root.pageState.reload()
    }

    KxLoadingState {
        anchors.fill: parent
        visible: root.pageState.status === "loading"
        variant: KxLoadingVariant.list
        layout: root.layout
        label: "Đang tải"
    }
}
