import QtQuick
import QtQuick.Layouts
import Tavirelo

// A story of the TV catalogue or library: the favourite heart, the title, a second line (the author, or in
// the history the chapter read), the chapter count and the audio mark, on a card lighter while focused.
KxTvFocusable {
    id: root

    required property string slug
    required property string title
    property bool favorite: false
    property string line
    property bool lineGold: false
    property int chapterCount: 0
    property bool hasAudio: false

    radius: 14
    ringWidth: 3
    ringGap: 2
    semanticLabel: "Truyện " + title

    contentItem: Rectangle {
        radius: 14
        color: root.focused ? KxTheme.surfaceHigh : KxTheme.surface
        border.width: 1
        border.color: KxTheme.border

        ColumnLayout {
            anchors { fill: parent; leftMargin: 18; rightMargin: 18; topMargin: 12; bottomMargin: 12 }
            spacing: 4

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                KxIcon {
                    objectName: "tv-story-heart"
                    Layout.alignment: Qt.AlignTop
                    visible: root.favorite
                    svg: KxIcons.heart
                    size: 18
                    color: KxTheme.gold
                    Accessible.name: "Truyện yêu thích"
                }
                TvStoryText {
                    Layout.fillWidth: true
                    text: root.title
                    size: 18
                    weight: 700
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
            TvStoryText {
                objectName: "tv-story-card-line"
                Layout.fillWidth: true
                visible: root.line !== ""
                text: root.line
                tone: root.lineGold ? KxTheme.gold : KxTheme.textMuted
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Item { Layout.fillHeight: true }
            RowLayout {
                spacing: 10
                visible: root.chapterCount > 0 || root.hasAudio

                TvStoryText {
                    visible: root.chapterCount > 0
                    text: root.chapterCount + " chương"
                    tone: KxTheme.textSoft
                }
                TvStoryAudioBadge { visible: root.hasAudio }
            }
        }
    }
}
