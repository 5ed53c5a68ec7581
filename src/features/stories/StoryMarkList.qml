import QtQuick
import QtQuick.Layouts
import Tavirelo

// One list of the story library: its marks as cards that open the story page, each with a remove button
// (no confirmation), or an empty state. The history shows the chapter read in place of the author.
Item {
    id: root

    property var marks: []
    property bool historyList: false
    property string emptyTitle
    property string emptyDetail
    property real sideMargin: 16
    property var openAction: null    // (slug)
    property var removeAction: null  // (slug)

    KxEmptyState {
        anchors.centerIn: parent
        visible: root.marks.length === 0
        layout: KxLayout.layout
        icon: KxIcons.book
        title: root.emptyTitle
        detail: root.emptyDetail
    }
    ListView {
        id: list
        anchors.fill: parent
        visible: root.marks.length > 0
        model: root.marks
        spacing: 10
        topMargin: 12
        bottomMargin: 24
        boundsBehavior: Flickable.StopAtBounds
        delegate: StoryTap {
            id: entry
            required property var modelData
            readonly property bool showsChapter: root.historyList && modelData.n > 0

            objectName: "story-mark-" + modelData.slug
            x: root.sideMargin
            width: list.width - root.sideMargin * 2
            implicitHeight: row.implicitHeight + 24
            radius: 14
            label: "Truyện " + modelData.title
            action: () => root.openAction(modelData.slug)
            background: Rectangle {
                radius: 14
                color: KxTheme.surface
            }
            contentItem: Item {
                RowLayout {
                    id: row
                    anchors { fill: parent; leftMargin: 16; rightMargin: 6 }
                    spacing: 8
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        Text {
                            Layout.fillWidth: true
                            text: entry.modelData.title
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
                            objectName: "story-mark-line"
                            Layout.fillWidth: true
                            visible: entry.showsChapter || entry.modelData.author !== ""
                            text: entry.showsChapter ? "Đọc tới " + StoryLogic.chapterLabel(entry.modelData.n, entry.modelData.chapterTitle)
                                                     : entry.modelData.author
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: entry.showsChapter ? KxTheme.gold : KxTheme.textMuted
                            font.family: "BeVietnamPro"
                            font.pixelSize: 13
                        }
                        RowLayout {
                            spacing: 8
                            visible: entry.modelData.chapterCount > 0 || entry.modelData.hasAudio
                            Text {
                                visible: entry.modelData.chapterCount > 0
                                textFormat: Text.PlainText
                                text: entry.modelData.chapterCount + " chương"
                                color: KxTheme.textSoft
                                font.family: "BeVietnamPro"
                                font.pixelSize: 12
                            }
                            StoryAudioBadge { visible: entry.modelData.hasAudio }
                        }
                    }
                    KxIconButton {
                        objectName: "story-mark-remove-" + entry.modelData.slug
                        icon: KxIcons.close
                        color: KxTheme.textMuted
                        label: root.historyList ? "Xóa khỏi lịch sử" : "Bỏ yêu thích"
                        size: 40
                        iconSize: 18
                        action: () => root.removeAction(entry.modelData.slug)
                    }
                }
            }
        }
    }
}
