import QtQuick
import Tavirelo

// One story of the search results: a dark rounded panel with a gold open book, the title and the meta line
// ("Tác giả A · 120 chương · có audio"). Read as one button "Truyện <title>"; a gold ring while focused.
KxTvFocusable {
    id: root

    required property var story
    property var openAction: null

    readonly property string meta: SearchRules.storyMeta(story)

    objectName: "search-story-" + story.slug
    padding: 0
    focusScale: 1
    radius: 12
    ringWidth: 4
    ringGap: 3
    semanticLabel: "Truyện " + story.title
    action: () => { if (root.openAction) root.openAction(root.story) }

    contentItem: Rectangle {
        implicitHeight: Math.max(56, texts.implicitHeight + 20)
        radius: 12
        color: KxTheme.surface

        Rectangle {
            id: bookTile

            x: 10
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            radius: 8
            color: KxTheme.surfaceHigh

            KxIcon {
                anchors.centerIn: parent
                svg: KxIcons.book
                size: 20
                color: KxTheme.gold
            }
        }

        Column {
            id: texts

            x: bookTile.x + bookTile.width + 12
            width: parent.width - x - 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            KxText {
                objectName: "search-story-title"
                width: parent.width
                text: root.story.title
                textStyle: KxTextStyles.itemTitle
                font.weight: Font.Bold
                color: KxTheme.textPrimary
                elide: Text.ElideRight
                maximumLineCount: 1
                Accessible.ignored: true
            }
            KxText {
                objectName: "search-story-meta"
                visible: root.meta !== ""
                width: parent.width
                text: root.meta
                textStyle: KxTextStyles.itemMeta
                elide: Text.ElideRight
                maximumLineCount: 1
                Accessible.ignored: true
            }
        }
    }
}
