import QtQuick
import Tavirelo

// "Truyện": up to 10 stories, the viewer's favourite ones first; nothing while there are none.
KxMovieRow {
    id: root

    property var push: null
    readonly property var stories: storiesWatch.hasValue ? storiesWatch.value : []

    objectName: "home-story-section"
    visible: stories.length > 0
    height: visible ? implicitHeight : 0
    title: "Truyện"
    actionLabel: "Xem thêm"
    action: () => root.push("/truyen")
    count: stories.length
    delegate: StoryTap {
        required property int index
        readonly property var story: root.stories[index]

        objectName: "home-story-" + story.slug
        width: 148
        height: 176
        radius: 12
        semanticLabel: "Truyện " + story.title
        action: () => root.push(Routes.story(story.slug))

        background: Rectangle {
            radius: 14
            color: KxTheme.surface
            border.color: KxTheme.borderSoft
        }
        contentItem: Column {
            padding: 12
            spacing: 0

            KxIcon { svg: KxIcons.book; size: 22; color: KxTheme.gold }
            Item { width: 1; height: 8 }
            KxText {
                width: 124
                text: story.title
                textStyle: KxTextStyles.itemTitle
                font.weight: Font.Bold
                maximumLineCount: 3
                wrapMode: Text.Wrap
                elide: Text.ElideRight
            }
            KxText {
                width: 124
                visible: story.author !== ""
                text: story.author
                textStyle: KxTextStyles.itemMeta
                elide: Text.ElideRight
            }
            Item { width: 1; height: 2 }
            Row {
                spacing: 6

                KxText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: story.chapterCount + " chương"
                    textStyle: KxTextStyles.itemMeta
                }
                StoryAudioBadge {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: story.audioChapterCount > 0
                }
            }
        }
    }

    Watch { id: storiesWatch; provider: "homeStoriesProvider" }
}
