import QtQuick
import Tavirelo

// One comment: the avatar, then a line with the name ("Bạn" for the viewer's own), the realm (green tag),
// the pet's title (gold tag) and the relative time, the content under it, and the actions: "Thích · n" (only
// where likes are counted; gold when liked), "Trả lời", "Xóa" on the viewer's own comment or "Báo cáo" on
// others', then the replies link of a root comment. A reply is indented by 46; a highlighted comment is
// drawn in a gold-bordered box. Every text from the service shows as plain text.
//
//   comment   the row's map: id, content, displayName, initials, realm, petTitle, timeLabel, hasLikeCount,
//             liked, likeLabel, own, likePending
Item {
    id: root

    required property var comment
    property bool highlighted: false
    property bool isReply: false
    property string layout: "desktop"
    property string repliesLabel
    property var likeAction: null
    property var replyAction: null
    property var reportAction: null
    property var deleteAction: null
    property var repliesAction: null

    readonly property bool desktop: layout === "desktop"
    readonly property real inset: highlighted ? 10 : 0

    objectName: "comment-tile"
    implicitHeight: body.implicitHeight + 2 * inset

    component Tag: Rectangle {
        id: tag

        property string text
        property var tone

        width: Math.min(tagText.implicitWidth + 12, 160)
        height: tagText.implicitHeight + 4
        radius: 6
        color: tag.tone.fill
        border.width: 1
        border.color: tag.tone.border

        KxText {
            id: tagText

            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 12)
            text: tag.text
            elide: Text.ElideRight
            maximumLineCount: 1
            textStyle: KxTextStyle { size: root.desktop ? 11 : 10; weight: 600; color: tag.tone.text }
        }
    }

    Rectangle {
        objectName: "comment-highlight"
        visible: root.highlighted
        anchors { fill: parent; leftMargin: root.isReply ? 46 : 0 }
        radius: 12
        color: KxTheme.goldContainer
        border.width: 1
        border.color: KxTheme.gold
        Accessible.role: Accessible.Grouping
        Accessible.name: "Bình luận được nhắc trong thông báo"
    }

    Row {
        id: body

        x: (root.isReply ? 46 : 0) + root.inset
        y: root.inset
        width: root.width - x - root.inset
        spacing: 10

        CommentAvatar {
            initials: root.comment.initials
        }

        Column {
            width: parent.width - 46
            spacing: 4

            Flow {
                width: parent.width
                spacing: 6

                KxText {
                    objectName: "comment-name"
                    text: root.comment.displayName
                    elide: Text.ElideRight
                    width: Math.min(implicitWidth, parent.width)
                    maximumLineCount: 1
                    textStyle: KxTextStyle { size: root.desktop ? 14 : 13; weight: 700; color: KxTheme.textPrimary }
                }
                Tag {
                    objectName: "comment-realm"
                    visible: root.comment.realm !== ""
                    text: root.comment.realm
                    tone: KxTheme.toneGreen
                }
                Tag {
                    objectName: "comment-pet"
                    visible: root.comment.petTitle !== ""
                    text: root.comment.petTitle
                    tone: KxTheme.toneGold
                }
                KxText {
                    objectName: "comment-time"
                    visible: root.comment.timeLabel !== ""
                    text: root.comment.timeLabel
                    textStyle: KxTextStyle { size: 12; color: KxTheme.textFaint }
                }
            }

            KxText {
                objectName: "comment-content"
                width: parent.width
                text: root.comment.content
                wrapMode: Text.Wrap
                textStyle: KxTextStyle { size: root.desktop ? 14 : 13.5; color: KxTheme.textSoft; lineHeight: 1.45 }
            }

            Flow {
                width: parent.width
                x: -4

                CommentAction {
                    objectName: "comment-like"
                    visible: root.comment.hasLikeCount
                    label: root.comment.likeLabel
                    color: root.comment.liked ? KxTheme.gold : KxTheme.textFaint
                    semanticLabel: root.comment.liked ? "Bỏ thích bình luận" : "Thích bình luận"
                    Accessible.checkable: true
                    Accessible.checked: root.comment.liked
                    action: root.likeAction
                }
                CommentAction {
                    objectName: "comment-reply"
                    label: "Trả lời"
                    action: root.replyAction
                }
                CommentAction {
                    objectName: root.comment.own ? "comment-delete" : "comment-report"
                    label: root.comment.own ? "Xóa" : "Báo cáo"
                    color: root.comment.own ? KxTheme.error : KxTheme.textFaint
                    action: root.comment.own ? root.deleteAction : root.reportAction
                }
                CommentAction {
                    objectName: "comment-replies"
                    visible: root.repliesLabel !== ""
                    label: root.repliesLabel
                    color: KxTheme.gold
                    action: root.repliesAction
                }
            }
        }
    }
}
