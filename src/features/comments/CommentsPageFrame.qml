import QtQuick
import Tavirelo

// The comments page while it has no comments to show (switched off, the title loading, failed or missing):
// the bar "Bình luận" with back, above one view filling the rest.
Item {
    id: root

    property var backAction: null
    property Component body: null

    objectName: "comments-page-frame"

    CommentsPageHeader {
        id: header

        width: parent.width
        title: "Bình luận"
        backAction: root.backAction
    }
    Loader {
        anchors { top: header.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        sourceComponent: root.body
    }
}
