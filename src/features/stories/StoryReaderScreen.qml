import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavirelo

// The chapter reader ("/truyen/:slug/:n", "?nghe=1" starts the narration once the chapter is there): the
// chapter's text in the reader's look, previous and next, the chapter list and the audio bar. Other
// chapters open in place, so the narration runs on from chapter to chapter; the state follows the chapter
// and moves on at the narration's end by itself, also while nothing is drawn.
Rectangle {
    id: root

    property var routeState: ({})
    property string slug
    property int chapter: 1
    property bool listen: false

    readonly property var router: routerWatch.hasValue ? routerWatch.value : null
    readonly property bool tv: KxLayout.layout === "tv"
    readonly property var content: reader.content
    readonly property var look: StoryReaderLook.resolve(reader.readerStyle)
    readonly property bool desktop: KxLayout.layout === "desktop"
    readonly property alias reader: reader

    function openChapterPicker() {
        const current = reader.chapter
        StoryPieces.showStoryChapterPicker(root, current, root.slug, reader.chapterCount, KxLayout.layout).then(n => {
            if (n !== undefined && n !== current && root.visible)
                reader.goToChapter(n)
        })
    }

    objectName: "story-reader-screen"
    color: KxTheme.background

    Watch { id: routerWatch; provider: "routerProvider" }

    StoryReaderState {
        id: reader
        slug: root.slug
        chapter: root.chapter
        listen: root.listen
        onChapterChanged: text.positionViewAtBeginning()
    }

    // The phone and desktop page; the TV layout shows its own view instead.
    Item {
        anchors.fill: parent
        visible: !root.tv

        KxTopBar {
            id: topBar
            anchors { left: parent.left; right: parent.right; top: parent.top }
            title: reader.heading
            backAction: () => StoryPieces.freeHdBack(root.router, Routes.story(root.slug))

            KxIconButton {
                objectName: "story-font-button"
                icon: KxIcons.textSize
                label: "Chỉnh chữ và màu nền"
                action: () => lookDrawer.open()
            }
        }

        Item {
            id: body
            anchors { left: parent.left; right: parent.right; top: topBar.bottom; bottom: bottomBar.top }
            clip: true

            Rectangle {
                objectName: "story-reader-bg"
                anchors.fill: parent
                visible: root.content !== null && root.content.textAvailable
                color: root.look.background
            }
            ListView {
                id: text
                objectName: "story-text"
                anchors.fill: parent
                visible: root.content !== null && root.content.textAvailable
                // Rows are made as they scroll into view: a chapter of any length opens at once.
                model: visible ? reader.paragraphCount + 1 : 0
                topMargin: 12
                bottomMargin: 28
                boundsBehavior: Flickable.StopAtBounds
                delegate: Item {
                    id: row
                    required property int index
                    readonly property real side: root.desktop ? 32 : 20
                    readonly property real columnWidth: Math.min(760, text.width - side * 2)

                    width: text.width
                    height: paragraph.implicitHeight + (index === 0 ? 18 : 14)

                    Text {
                        id: paragraph
                        objectName: row.index === 0 ? "story-heading" : "story-paragraph"
                        x: (row.width - width) / 2
                        width: row.columnWidth
                        text: row.index === 0 ? reader.heading : reader.paragraph(row.index - 1)
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: row.index === 0 ? root.look.title : root.look.body
                        font.family: root.look.family
                        font.weight: row.index === 0 ? 800 : root.look.weight
                        font.pixelSize: row.index === 0 ? reader.fontSize + 4 : reader.fontSize
                        lineHeightMode: Text.ProportionalHeight
                        lineHeight: row.index === 0 ? 1.3 : 1.7
                        Accessible.role: row.index === 0 ? Accessible.Heading : Accessible.StaticText
                    }
                }
            }
            KxEmptyState {
                objectName: "story-no-text"
                anchors.centerIn: parent
                visible: root.content !== null && !root.content.textAvailable
                layout: KxLayout.layout
                icon: KxIcons.film
                title: "Chưa có văn bản cho chương này"
                detail: root.content !== null && root.content.hasAudio ? "Bạn vẫn có thể nghe audio ở thanh phía dưới." : ""
            }
            StoryErrorView {
                anchors.centerIn: parent
                visible: root.content === null && reader.error !== null
                error: reader.error
                layout: KxLayout.layout
                notFoundTitle: "Không tìm thấy chương này"
                retryAction: () => reader.retry()
            }
            Column {
                objectName: "story-reader-skeleton"
                visible: root.content === null && reader.error === null
                anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 20; rightMargin: 20; topMargin: 12 }
                spacing: 10
                KxSkeleton { width: 200; height: 26; radius: 6 }
                Item { width: 1; height: 8 }
                Repeater {
                    model: 6
                    KxSkeleton { width: parent.width; height: 14; radius: 4 }
                }
            }
        }

        Rectangle {
            id: bottomBar
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: root.content !== null ? bottomColumn.implicitHeight + 20 : 0
            visible: root.content !== null
            color: KxTheme.surfaceLow

            component ChapterButton: StoryTap {
                id: button
                property string text
                property bool iconFirst: true
                implicitHeight: 44
                radius: 10
                label: text
                contentItem: RowLayout {
                    spacing: 4
                    layoutDirection: button.iconFirst ? Qt.LeftToRight : Qt.RightToLeft
                    KxIcon {
                        svg: KxIcons.chevronRight
                        rotation: button.iconFirst ? 180 : 0
                        size: 18
                        color: button.enabled ? KxTheme.textPrimary : KxTheme.textFaint
                    }
                    Text {
                        Layout.fillWidth: true
                        horizontalAlignment: button.iconFirst ? Text.AlignLeft : Text.AlignRight
                        textFormat: Text.PlainText
                        text: button.text
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: button.enabled ? KxTheme.textPrimary : KxTheme.textFaint
                        font.family: "BeVietnamPro"
                        font.pixelSize: 14
                        font.weight: 600
                    }
                }
            }

            ColumnLayout {
                id: bottomColumn
                anchors { top: parent.top; topMargin: 10; horizontalCenter: parent.horizontalCenter }
                width: Math.min(760, parent.width - 32)
                spacing: 8

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    ChapterButton {
                        objectName: "story-prev"
                        Layout.fillWidth: true
                        text: "Chương trước"
                        enabled: root.content !== null && root.content.prev !== null
                        action: () => reader.goPrev()
                    }
                    KxIconButton {
                        objectName: "story-chapters"
                        icon: KxIcons.list
                        label: "Danh sách chương"
                        action: () => root.openChapterPicker()
                    }
                    ChapterButton {
                        objectName: "story-next"
                        Layout.fillWidth: true
                        text: "Chương sau"
                        iconFirst: false
                        enabled: root.content !== null && root.content.next !== null
                        action: () => reader.goNext()
                    }
                }
                StoryAudioBar {
                    Layout.fillWidth: true
                    visible: root.content !== null && root.content.hasAudio
                    controller: reader.audio
                    autoNext: reader.autoNext
                    autoNextAction: on => reader.setAutoNext(on)
                    voiceAction: voice => reader.pickVoice(voice)
                    rateAction: rate => reader.setRate(rate)
                }
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: root.tv
        focus: true
        sourceComponent: Component {
            TvReaderView {
                chapterNumber: reader.chapter
                chapter: root.content
                error: reader.error
                paragraphCount: reader.paragraphCount
                paragraphAt: i => reader.paragraph(i)
                retryAction: () => reader.retry()
                backAction: () => StoryPieces.freeHdBack(root.router, Routes.story(root.slug))
                goToAction: n => reader.goToChapter(n)
                openChaptersAction: () => root.openChapterPicker()
                audio: reader.audio
                fontSize: reader.fontSize
                readerStyle: reader.readerStyle
                autoNext: reader.autoNext
                fontSizeAction: size => reader.setFontSize(size)
                styleAction: style => reader.setReaderStyle(style)
                autoNextAction: on => reader.setAutoNext(on)
                rateAction: rate => reader.setRate(rate)
                voiceAction: voice => reader.pickVoice(voice)
            }
        }
    }

    Drawer {
        id: lookDrawer
        objectName: "story-look-drawer"
        edge: Qt.BottomEdge
        width: root.width
        height: Math.min(640, root.height * 0.8)
        modal: true
        dim: true
        padding: 0
        background: Rectangle {
            radius: 20
            color: KxTheme.surface
            border.width: 1
            border.color: KxTheme.border
        }
        contentItem: StoryLookSheet {
            readerStyle: reader.readerStyle
            fontSize: reader.fontSize
            styleAction: style => reader.setReaderStyle(style)
            fontSizeAction: size => reader.setFontSize(size)
        }
    }
}
