import QtQuick
import QtQuick.Layouts
import Tavirelo

// A story of the list: the favourite heart, the title, the author, the chapter count with the audio badge,
// and a chevron, on a dark card.
StoryTap {
    id: root

    required property var story
    property bool favorite: false

    objectName: "story-card-" + story.slug
    radius: 14
    label: "Truyện " + story.title
    implicitHeight: row.implicitHeight + 28
    background: Rectangle {
        radius: 14
        color: KxTheme.surface
    }
    contentItem: Item {
        RowLayout {
            id: row
            anchors { fill: parent; leftMargin: 16; rightMargin: 12 }
            spacing: 12

            KxIcon {
                objectName: "story-card-heart"
                visible: root.favorite
                svg: KxIcons.heart
                size: 20
                color: KxTheme.gold
                Accessible.name: "Truyện yêu thích"
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    Layout.fillWidth: true
                    text: root.story.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: KxTheme.textPrimary
                    font.family: "BeVietnamPro"
                    font.pixelSize: 16
                    font.weight: 700
                }
                Text {
                    Layout.fillWidth: true
                    visible: root.story.author !== ""
                    text: root.story.author
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: KxTheme.textMuted
                    font.family: "BeVietnamPro"
                    font.pixelSize: 13
                }
                RowLayout {
                    spacing: 8
                    Text {
                        textFormat: Text.PlainText
                        text: root.story.chapterCount + " chương"
                        color: KxTheme.textSoft
                        font.family: "BeVietnamPro"
                        font.pixelSize: 12
                    }
                    StoryAudioBadge { visible: root.story.audioChapterCount > 0 }
                }
            }
            KxIcon {
                svg: KxIcons.chevronRight
                size: 20
                color: KxTheme.textFaint
            }
        }
    }
}
