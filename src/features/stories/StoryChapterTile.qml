import QtQuick
import QtQuick.Layouts
import Tavirelo

// A chapter of a story page's list: its label (gold and bold with "Đang đọc" when it is the last chapter
// read), the speaker of a narrated chapter, and a thin line under it.
StoryTap {
    id: root

    required property var chapter  // { n, label, hasAudio, current }

    objectName: "chapter-" + chapter.n
    radius: 8
    label: chapter.label + (chapter.hasAudio ? ", có audio" : "")
    implicitHeight: Math.max(48, row.implicitHeight + 16)
    background: Rectangle {
        color: "transparent"
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 1
            color: KxTheme.borderSoft
        }
    }
    contentItem: Item {
        RowLayout {
            id: row
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; leftMargin: 4; rightMargin: 4 }
            spacing: 8
            Text {
                Layout.fillWidth: true
                text: root.chapter.label
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: root.chapter.current === true ? KxTheme.gold : KxTheme.textSoft
                font.family: "BeVietnamPro"
                font.pixelSize: 15
                font.weight: root.chapter.current === true ? 700 : 400
            }
            Text {
                objectName: "chapter-reading"
                visible: root.chapter.current === true
                text: "Đang đọc"
                color: KxTheme.gold
                font.family: "BeVietnamPro"
                font.pixelSize: 12
                font.weight: 600
            }
            KxIcon {
                objectName: "chapter-audio-icon"
                visible: root.chapter.hasAudio === true
                svg: KxIcons.volume
                size: 16
                color: KxTheme.gold
            }
        }
    }
}
