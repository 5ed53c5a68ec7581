import QtQuick
import Tavirelo

// The comments page on desktop: the bar "Bình luận" with the title's name, over a scrolling column at most
// 900 wide holding the comments block; further pages come by its "Xem thêm bình luận".
Item {
    id: root

    required property QtObject list
    required property Component composerState
    property string titleName
    property var backAction: null

    readonly property alias scroll: scroll

    objectName: "comments-desktop-body"

    CommentsPageHeader {
        id: header

        width: parent.width
        title: "Bình luận"
        subtitle: root.titleName
        backAction: root.backAction
    }

    Flickable {
        id: scroll

        objectName: "comments-scroll"
        anchors { top: header.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        contentWidth: width
        contentHeight: panel.implicitHeight + 64
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        CommentsPanelBody {
            id: panel

            x: (scroll.width - width) / 2
            y: 32
            width: Math.min(900, scroll.width - 48)
            list: root.list
            composerState: root.composerState
        }
    }
}
