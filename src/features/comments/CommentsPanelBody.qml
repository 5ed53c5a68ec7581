import QtQuick
import Tavirelo

// The comments block on the desktop layout, drawn from a title's list state: the heading with the count and
// the order, the box for a new comment, and a card with the comments by state (three placeholder rows
// while the first page loads, the empty state, the rows, or the failure with "Thử lại") and under them the
// spinner while more load, "Xem thêm bình luận" while more exist, or the retry of a failed further page.
//
//   list            the title's CommentsListState
//   composerState   makes each comment box's CommentComposerState
Column {
    id: root

    required property QtObject list
    required property Component composerState

    readonly property bool failedEmpty: list.hasError && !list.hasItems && !list.initialLoading
    readonly property bool offersMore: !list.loadingMore && (!list.hasError || !list.hasItems) && list.canLoadMore
    readonly property bool offersRetry: !list.loadingMore && list.hasError && list.hasItems

    objectName: "comments-panel"
    spacing: 16

    Item {
        width: parent.width
        height: Math.max(heading.implicitHeight, sort.visible ? sort.height : 0)

        KxText {
            id: heading

            objectName: "comments-header"
            anchors { left: parent.left; right: sort.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
            text: root.list.headerLabel
            textStyle: KxTextStyles.sectionTitle
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
        }
        CommentSortControl {
            id: sort

            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            list: root.list
            layout: "desktop"
        }
    }

    CommentComposerArea {
        width: parent.width
        titleId: root.list.titleId
        layout: "desktop"
        hint: "Viết bình luận (+10 tu vi)"
        showNote: true
        stateComponent: root.composerState
    }

    Rectangle {
        objectName: "comments-card"
        width: parent.width
        height: card.implicitHeight + 32
        radius: KxTheme.radius
        color: KxTheme.surface
        border.width: 1
        border.color: KxTheme.borderSoft

        Column {
            id: card

            x: 16
            y: 16
            width: parent.width - 32
            spacing: 14

            Repeater {
                model: root.list.initialLoading ? 3 : 0

                Row {
                    objectName: "comments-skeleton"
                    width: card.width
                    spacing: 10

                    KxSkeleton { width: 36; height: 36; radius: 18 }
                    Column {
                        width: parent.width - 46
                        spacing: 8

                        KxSkeleton { width: 120; height: 13; radius: 4 }
                        KxSkeleton { width: parent.width; height: 14; radius: 4 }
                    }
                }
            }

            KxEmptyState {
                objectName: "comments-empty"
                visible: !root.list.initialLoading && !root.list.hasItems && !root.list.hasError
                width: parent.width
                height: visible ? implicitHeight : 0
                icon: KxIcons.comment
                title: "Chưa có bình luận"
                detail: "Hãy là người đầu tiên bình luận về phim này."
            }

            KxErrorState {
                objectName: "comments-error"
                visible: root.failedEmpty
                width: parent.width
                height: visible ? implicitHeight : 0
                icon: root.list.errorIsNetwork ? KxIcons.wifiOff : KxIcons.alert
                title: root.list.errorIsNetwork ? "Bạn đang ngoại tuyến" : "Không tải được bình luận"
                retryAction: () => root.list.retry()
            }

            CommentsRows {
                visible: root.list.hasItems
                width: parent.width
                list: root.list
                composerState: root.composerState
                layout: "desktop"
            }

            Item {
                width: parent.width
                height: 32
                visible: root.list.loadingMore || root.offersMore || root.offersRetry

                KxSpinner {
                    objectName: "comments-loading-more"
                    anchors.centerIn: parent
                    visible: root.list.loadingMore
                    size: 20
                    color: KxTheme.gold
                    semanticLabel: "Đang tải"
                }
                CommentAction {
                    objectName: "comments-more"
                    anchors.centerIn: parent
                    visible: root.offersMore
                    label: "Xem thêm bình luận"
                    color: KxTheme.gold
                    fontSize: 13
                    action: () => root.list.loadMore()
                }
                CommentAction {
                    objectName: "comments-retry"
                    anchors.centerIn: parent
                    visible: root.offersRetry
                    label: "Không tải thêm được. Thử lại"
                    color: KxTheme.error
                    fontSize: 13
                    action: () => root.list.retry()
                }
            }
        }
    }
}
