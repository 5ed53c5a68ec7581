import QtQuick
import Tavirelo

// A chapter's numbered cell on the TV story page and in the TV chapter list: the current chapter in gold,
// a gold dot when it is narrated.
KxTvFocusable {
    id: root

    property var n
    // The chapter's label ("Chương 12: …").
    property string title
    property bool hasAudio: false
    property bool current: false
    property color restFill: KxTheme.surface
    // The spoken label also says when this is the chapter being read.
    property bool sayCurrent: true

    radius: 10
    ringWidth: 3
    ringGap: 1
    semanticLabel: title + (hasAudio ? ", có audio" : "") + (sayCurrent && current ? ", đang đọc" : "")

    contentItem: Rectangle {
        radius: 10
        color: root.focused ? KxTheme.textPrimary : root.current ? KxTheme.goldFill : root.restFill
        border.width: root.focused ? 0 : 1
        border.color: root.current ? KxTheme.gold : KxTheme.border

        TvStoryText {
            anchors.centerIn: parent
            width: parent.width - 8
            horizontalAlignment: Text.AlignHCenter
            text: String(root.n)
            elide: Text.ElideRight
            maximumLineCount: 1
            tone: root.focused ? KxTheme.background : root.current ? KxTheme.gold : KxTheme.textPrimary
            weight: root.focused || root.current ? 700 : 500
        }
        Rectangle {
            objectName: "chapter-audio-dot"
            visible: root.hasAudio
            x: parent.width - 12
            y: 5
            width: 7
            height: 7
            radius: 3.5
            color: KxTheme.gold
        }
    }
}
