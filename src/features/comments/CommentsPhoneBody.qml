import QtQuick
import Tavirelo

// The comments page on phone: the bar with the count, the title's name and the order; the comments by state
// (loading, empty, the list, or the failure with "Thử lại"), the list pulled down to refresh and loading the
// next page by itself within 400 of its end, a 22 px spinner under it while more load or the retry of a
// failed further page; and the writing bar fixed at the bottom.
//
//   list            the title's CommentsListState
//   composerState   makes each comment box's CommentComposerState
Item {
    id: root

    required property QtObject list
    required property Component composerState
    property string titleName
    property var backAction: null

    readonly property alias scroll: scroll
    readonly property bool offersRetry: !list.loadingMore && list.hasError && list.hasItems

    function loadNearEnd() {
        if (scroll.contentHeight - scroll.height - (scroll.contentY - scroll.originY) < 400)
            list.loadMore()
    }

    objectName: "comments-phone-body"

    CommentsPageHeader {
        id: header

        width: parent.width
        title: root.list.headerLabel
        subtitle: root.titleName
        backAction: root.backAction

        CommentSortControl {
            list: root.list
            layout: "phone"
        }
    }

    Item {
        id: middle

        anchors { top: header.bottom; left: parent.left; right: parent.right; bottom: bar.top }

        KxLoadingState {
            objectName: "comments-loading"
            visible: root.list.initialLoading
            anchors { fill: parent; topMargin: 16 }
            variant: KxLoadingVariant.list
            layout: "phone"
            label: "Đang tải"
        }

        KxEmptyState {
            objectName: "comments-empty"
            visible: !root.list.initialLoading && !root.list.hasItems && !root.list.hasError
            anchors.fill: parent
            layout: "phone"
            icon: KxIcons.comment
            title: "Chưa có bình luận"
            detail: "Hãy là người đầu tiên bình luận về phim này."
        }

        KxErrorState {
            objectName: "comments-error"
            visible: root.list.hasError && !root.list.hasItems && !root.list.initialLoading
            anchors.fill: parent
            layout: "phone"
            icon: root.list.errorIsNetwork ? KxIcons.wifiOff : KxIcons.alert
            title: root.list.errorIsNetwork ? "Bạn đang ngoại tuyến" : "Không tải được bình luận"
            retryAction: () => root.list.retry()
        }

        Flickable {
            id: scroll

            objectName: "comments-scroll"
            anchors.fill: parent
            visible: root.list.hasItems
            contentWidth: width
            contentHeight: listColumn.implicitHeight + 32
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.DragAndOvershootBounds
            clip: true
            onContentYChanged: root.loadNearEnd()
            // Checked once the new content is laid out: a spinner that goes before the rows of its page come would
            // otherwise ask for one page too many.
            onContentHeightChanged: if (visible) Qt.callLater(root.loadNearEnd)

            Column {
                id: listColumn

                x: 16
                y: 16
                width: scroll.width - 32
                spacing: 16

                CommentsRows {
                    width: parent.width
                    list: root.list
                    composerState: root.composerState
                    layout: "phone"
                }
                Item {
                    width: parent.width
                    height: 40
                    visible: root.list.loadingMore || root.offersRetry

                    KxSpinner {
                        objectName: "comments-loading-more"
                        anchors.centerIn: parent
                        visible: root.list.loadingMore
                        size: 22
                        color: KxTheme.gold
                        semanticLabel: "Đang tải"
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

            KxPullRefresh {
                flickable: scroll
                refresh: () => root.list.refresh()
            }
        }
    }

    CommentsComposerBar {
        id: bar

        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        list: root.list
        composerState: root.composerState
    }
}
