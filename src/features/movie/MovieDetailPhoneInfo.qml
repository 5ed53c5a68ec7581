import QtQuick
import Tavirelo

// The title's facts on the phone page, 10 apart: the title, the tags, the description, the pills (like,
// comments, story) and what the viewer may do: the play row and the VIP box with free access, the play
// row alone for a visitor or a VIP, the VIP box alone for a signed-in viewer without either.
Column {
    id: root

    property var page
    property var actions

    readonly property bool showsPlay: page.freeHls || !page.signedIn || page.vip
    readonly property bool showsVip: page.signedIn && !page.vip

    objectName: "movie-info"
    spacing: 10

    KxText {
        objectName: "movie-title"
        width: parent.width
        text: root.page.title
        textStyle: KxTextStyles.pageHeading
        wrapMode: Text.Wrap
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    DetailTags {
        width: parent.width
        tags: root.page.tags
        large: false
        spacing: 6
    }

    ExpandableDescription {
        width: parent.width
        text: root.page.description
        textStyle: KxTextStyles.synopsis
        maxLines: 3
    }

    Flow {
        objectName: "movie-pills"
        width: parent.width
        spacing: 8

        MovieDetailPhonePillButton {
            objectName: "detail-like"
            icon: root.page.liked ? KxIcons.thumbUpFilled : KxIcons.thumbUp
            label: root.page.likeLabel
            selected: root.page.liked
            toggled: selected
            accessibleLabel: (root.page.liked ? "Bỏ thích" : "Thích") + ", " + root.page.likeCount + " lượt thích"
            action: () => {
                if (!root.page.likeBusy)
                    root.actions.toggleLike()
            }
        }
        MovieDetailPhonePillButton {
            objectName: "detail-comments"
            visible: root.page.commentsEnabled
            icon: KxIcons.comment
            label: root.page.commentLabel
            action: () => root.actions.openComments()
        }
        MovieDetailPhonePillButton {
            objectName: "detail-story"
            visible: root.page.hasStory
            icon: KxIcons.book
            label: "Đọc truyện / Nghe truyện"
            action: () => root.actions.openStory()
        }
    }

    MovieDetailPhonePlayRow {
        visible: root.showsPlay
        width: parent.width
        page: root.page
        actions: root.actions
    }

    MovieDetailPhoneVipBox {
        visible: root.showsVip
        width: parent.width
        page: root.page
        actions: root.actions
    }
}
