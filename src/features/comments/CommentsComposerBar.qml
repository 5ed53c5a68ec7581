import QtQuick
import Tavirelo

// The writing bar fixed at the bottom of the phone comments page: a thin line on top, then the box for a new
// comment on the title.
Rectangle {
    id: root

    required property QtObject list
    required property Component composerState

    objectName: "comments-composer-bar"
    visible: area.mode !== "hidden"
    implicitHeight: visible ? area.implicitHeight + 20 : 0
    color: KxTheme.background

    Rectangle {
        width: parent.width
        height: 1
        color: KxTheme.borderSoft
    }
    CommentComposerArea {
        id: area

        x: 12
        y: 10
        width: parent.width - 24
        titleId: root.list.titleId
        layout: "phone"
        hint: "Viết bình luận (+10 tu vi)"
        showNote: true
        stateComponent: root.composerState
    }
}
