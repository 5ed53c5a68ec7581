import QtQuick
import Tavirelo

// The comments of a title as rows, from the list state's rows model: each root comment with its replies link,
// and under an open thread its replies, its status (an 18 px spinner while loading, "Xem thêm trả lời", or
// the failure with "Thử lại") and the reply box, all indented by 46 to line up with the root's text. The rows
// are 14 apart on desktop, 16 on phone. Like, reply and report ask a signed-out viewer to sign in; delete and
// report ask first (a confirmation, the reason). The highlighted comment is scrolled to 30 % of the scrolling
// view around the rows, once per comment, after the frame that first shows it.
//
//   list            the title's CommentsListState
//   composerState   makes the reply box's CommentComposerState
Column {
    id: root

    required property QtObject list
    required property Component composerState
    property string layout: "desktop"
    property bool shown: true
    // The highlighted comment already scrolled to.
    property string revealedId

    readonly property bool desktop: layout === "desktop"

    function remove(commentId, parentId) {
        KxDialogs.showKxConfirmDialog(root, "Xóa bình luận?", "Bình luận của bạn sẽ bị ẩn khỏi phim này.", "Xóa",
                                      { destructive: true }).then(confirmed => {
            if (confirmed && root.shown)
                root.list.remove(commentId, parentId)
        })
    }

    function report(commentId) {
        if (!list.requireLogin())
            return
        const dialog = reportDialog.createObject(root, { layout: layout === "desktop" ? "desktop" : "phone" })
        dialog.answered.connect(reason => {
            if (reason !== null && root.shown)
                root.list.report(commentId, reason)
        })
        dialog.open()
    }

    // The nearest scrolling view around an item, or null.
    function scrollerOf(item) {
        for (let up = item.parent; up; up = up.parent) {
            if (up instanceof Flickable)
                return up
        }
        return null
    }

    // Scrolls the view around the rows so that the item's top sits at 30 % of its height.
    function reveal(item) {
        const view = scrollerOf(root)
        if (!view)
            return
        const top = item.mapToItem(view.contentItem, 0, 0).y
        const lowest = view.originY
        const highest = view.originY + Math.max(0, view.contentHeight - view.height)
        const target = Math.max(lowest, Math.min(highest, top - 0.3 * view.height))
        revealAnimation.stop()
        if (KxAccessibility.reduceMotion) {
            view.contentY = target
            return
        }
        revealAnimation.target = view
        revealAnimation.to = target
        revealAnimation.start()
    }

    objectName: "comments-rows"
    spacing: desktop ? 14 : 16
    Component.onDestruction: shown = false

    NumberAnimation {
        id: revealAnimation

        property: "contentY"
        duration: 300
        easing.type: Easing.OutCubic
    }

    Component {
        id: reportDialog

        CommentReportDialog {}
    }

    Repeater {
        model: root.list.rows

        Item {
            id: row

            required property string kind
            required property string key
            required property string rootId
            required property bool isReply
            required property var comment
            required property bool highlighted
            required property string repliesLabel
            required property string threadStatus
            required property string replyHint
            required property string replyStartText

            // Shown and highlighted, not yet scrolled to: scroll once the next frame is drawn.
            readonly property bool toReveal: kind === "comment" && highlighted && root.revealedId !== comment.id

            width: root.width
            implicitHeight: content.item ? content.item.implicitHeight : 0

            Connections {
                target: row.Window.window
                enabled: row.toReveal && row.visible
                function onFrameSwapped() {
                    if (!row.toReveal)
                        return
                    root.revealedId = row.comment.id
                    root.reveal(row)
                }
            }

            Loader {
                id: content

                width: parent.width
                sourceComponent: row.kind === "comment" ? tile : row.kind === "threadStatus" ? status : replyBox
            }

            Component {
                id: tile

                CommentTile {
                    comment: row.comment
                    highlighted: row.highlighted
                    isReply: row.isReply
                    layout: root.layout
                    repliesLabel: row.repliesLabel
                    likeAction: () => root.list.like(row.comment.id)
                    replyAction: () => root.list.openReply(row.rootId, root.list.replyStartFor(row.comment.id))
                    reportAction: () => root.report(row.comment.id)
                    deleteAction: () => root.remove(row.comment.id, row.isReply ? row.rootId : "")
                    repliesAction: () => root.list.toggleReplies(row.rootId)
                }
            }

            Component {
                id: status

                Item {
                    objectName: "comment-thread-status"
                    implicitHeight: 32

                    KxSpinner {
                        objectName: "comment-thread-loading"
                        visible: row.threadStatus === "loading"
                        x: 46
                        anchors.verticalCenter: parent.verticalCenter
                        size: 18
                        color: KxTheme.gold
                        semanticLabel: "Đang tải trả lời"
                    }
                    CommentAction {
                        objectName: "comment-thread-more"
                        visible: row.threadStatus === "more"
                        x: 42
                        label: "Xem thêm trả lời"
                        color: KxTheme.gold
                        action: () => root.list.loadMoreReplies(row.rootId)
                    }
                    Row {
                        visible: row.threadStatus === "error"
                        x: 46
                        height: parent.height

                        KxText {
                            objectName: "comment-thread-error"
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Không tải được trả lời."
                            textStyle: KxTextStyle { size: 12; color: KxTheme.error }
                        }
                        CommentAction {
                            objectName: "comment-thread-retry"
                            label: "Thử lại"
                            color: KxTheme.gold
                            action: () => root.list.loadMoreReplies(row.rootId)
                        }
                    }
                }
            }

            Component {
                id: replyBox

                Item {
                    implicitHeight: area.implicitHeight

                    CommentComposerArea {
                        id: area

                        objectName: "comment-reply-box"
                        x: 46
                        width: parent.width - 46
                        titleId: root.list.titleId
                        parentId: row.rootId
                        layout: root.layout
                        hint: row.replyHint
                        startText: row.replyStartText
                        autofocus: true
                        showNote: false
                        stateComponent: root.composerState
                        cancelAction: () => root.list.closeReply()
                        postedAction: () => {
                            if (root.shown)
                                root.list.closeReply()
                        }
                    }
                }
            }
        }
    }
}
