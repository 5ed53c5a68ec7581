import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavirelo

// A story's page ("/truyen/:slug"): its facts, reading on from the last chapter read on this device, the
// favourite mark, the narrator voice, a jump to a typed chapter, and the chapters in pages of 50 with part
// headers, the pager and the part picker. The list opens on the page that holds the last chapter read.
Rectangle {
    id: root

    property var routeState: ({})
    property string slug

    readonly property var router: routerWatch.hasValue ? routerWatch.value : null
    readonly property bool tv: KxLayout.layout === "tv"
    readonly property bool desktop: KxLayout.layout === "desktop"
    readonly property var story: storyPage.story
    readonly property alias detailState: storyPage

    function openChapter(n) {
        if (router)
            router.push(Routes.storyChapter(root.slug, n), () => storyPage.refreshLast())
    }
    function submitJump() {
        const n = storyPage.submitJump(jumpField.text)
        if (n !== null)
            openChapter(n)
    }
    // After the page change, the heading of the list comes into view.
    function goFrom(from) {
        storyPage.goFrom(from)
        scrollToList()
    }
    function scrollToList() {
        Qt.callLater(() => {
            const target = Math.min(listHeading.mapToItem(content.contentItem, 0, 0).y,
                                    Math.max(0, content.contentHeight - content.height))
            scrollAnimation.to = Math.max(0, target)
            scrollAnimation.restart()
        })
    }
    function pickPart() {
        StoryPieces.showStoryPartPicker(root, storyPage.partStart, root.story.parts).then(part => {
            if (part && root.visible) {
                storyPage.goPart(part.fromN)
                scrollToList()
            }
        })
    }

    objectName: "story-detail-screen"
    color: KxTheme.background

    Watch { id: routerWatch; provider: "routerProvider" }

    StoryDetailState {
        id: storyPage
        slug: root.slug
    }

    // The phone and desktop page; the TV layout shows its own view instead.
    Item {
        anchors.fill: parent
        visible: !root.tv

        KxTopBar {
            id: topBar
            anchors { left: parent.left; right: parent.right; top: parent.top }
            title: root.story !== null ? root.story.title : "Truyện"
            backAction: () => StoryPieces.freeHdBack(root.router, "/truyen")
        }

        Column {
            objectName: "story-detail-skeleton"
            visible: root.story === null && storyPage.error === null
            anchors { left: parent.left; right: parent.right; top: topBar.bottom; margins: root.desktop ? 32 : 16 }
            spacing: 12
            KxSkeleton { width: 240; height: 28; radius: 6 }
            KxSkeleton { width: 160; height: 16; radius: 4 }
            KxSkeleton { width: 220; height: 46; radius: 10 }
            KxSkeleton { width: parent.width; height: 48; radius: 8 }
            KxSkeleton { width: parent.width; height: 48; radius: 8 }
        }
        StoryErrorView {
            anchors.centerIn: parent
            visible: root.story === null && storyPage.error !== null
            error: storyPage.error
            layout: KxLayout.layout
            retryAction: () => storyPage.retry()
        }

        Flickable {
            id: content
            objectName: "story-detail-scroll"
            anchors { left: parent.left; right: parent.right; top: topBar.bottom; bottom: parent.bottom }
            visible: root.story !== null
            contentHeight: column.implicitHeight + 24
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            NumberAnimation on contentY {
                id: scrollAnimation
                running: false
                duration: 200
            }

            ColumnLayout {
                id: column
                x: (content.width - width) / 2
                width: Math.min(980, content.width) - (root.desktop ? 64 : 32)
                spacing: 12

                Text {
                    objectName: "story-title"
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    text: root.story ? root.story.title : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: KxTheme.textPrimary
                    font.family: "BeVietnamPro"
                    font.pixelSize: 24
                    font.weight: 800
                    Accessible.role: Accessible.Heading
                }
                StoryTap {
                    objectName: "story-author-link"
                    readonly property bool linked: root.story !== null && root.story.authorSlug !== ""
                    visible: root.story !== null && root.story.author !== ""
                    radius: 6
                    label: root.story === null ? "" : linked ? "Tác giả " + root.story.author + ", xem các truyện của tác giả này"
                                                             : "Tác giả " + root.story.author
                    action: linked ? () => root.router.push(Routes.storiesOfAuthor(root.story.authorSlug), null) : null
                    contentItem: Text {
                        text: root.story ? "Tác giả: " + root.story.author : ""
                        textFormat: Text.PlainText
                        color: parent.linked ? KxTheme.gold : KxTheme.textMuted
                        font.family: "BeVietnamPro"
                        font.pixelSize: 14
                    }
                }
                Text {
                    visible: root.story !== null && root.story.series !== ""
                    text: root.story ? "Bộ: " + root.story.series : ""
                    textFormat: Text.PlainText
                    color: KxTheme.textMuted
                    font.family: "BeVietnamPro"
                    font.pixelSize: 14
                }
                RowLayout {
                    spacing: 8
                    Text {
                        textFormat: Text.PlainText
                        text: (root.story ? root.story.chapterCount : 0) + " chương"
                        color: KxTheme.textMuted
                        font.family: "BeVietnamPro"
                        font.pixelSize: 14
                    }
                    StoryAudioBadge { visible: root.story !== null && root.story.audioChapterCount > 0 }
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 10
                    KxPrimaryButton {
                        objectName: "story-resume"
                        icon: KxIcons.play
                        label: storyPage.resumeLabel
                        action: storyPage.resumeEnabled ? () => root.openChapter(storyPage.resumeChapter) : null
                    }
                    KxOutlineButton {
                        objectName: "story-favorite"
                        icon: KxIcons.heart
                        label: storyPage.favorite ? "Đã yêu thích" : "Yêu thích"
                        semanticLabel: storyPage.favorite ? "Bỏ khỏi yêu thích" : "Thêm vào yêu thích"
                        action: () => storyPage.toggleFavorite()
                    }
                    KxOutlineButton {
                        objectName: "story-movie"
                        visible: root.story !== null && root.story.movieAlias !== ""
                        label: "Xem phim"
                        action: () => root.router.push(Routes.movie(root.story.movieAlias), null)
                    }
                }
                Text {
                    visible: root.story !== null && root.story.voices.length > 0
                    text: "Giọng đọc mặc định"
                    color: KxTheme.textSoft
                    font.family: "BeVietnamPro"
                    font.pixelSize: 14
                    font.weight: 700
                }
                Flow {
                    Layout.fillWidth: true
                    visible: root.story !== null && root.story.voices.length > 0
                    spacing: 8
                    Repeater {
                        model: root.story ? root.story.voices : []
                        StoryTap {
                            id: voiceChip
                            required property var modelData
                            readonly property bool chosen: modelData.key === storyPage.chosenVoice
                            objectName: "voice-chip-" + modelData.key
                            implicitHeight: 36
                            radius: 20
                            label: "Giọng " + modelData.label + (chosen ? ", đang chọn" : "")
                            action: () => storyPage.pickVoice(modelData.key)
                            background: Rectangle {
                                radius: 20
                                color: voiceChip.chosen ? KxTheme.goldFill : KxTheme.surface
                                border.width: 1
                                border.color: voiceChip.chosen ? KxTheme.gold : KxTheme.border
                            }
                            contentItem: Text {
                                leftPadding: 14
                                rightPadding: 14
                                verticalAlignment: Text.AlignVCenter
                                text: voiceChip.modelData.label
                                textFormat: Text.PlainText
                                color: voiceChip.chosen ? KxTheme.gold : KxTheme.textPrimary
                                font.family: "BeVietnamPro"
                                font.pixelSize: 14
                                font.weight: voiceChip.chosen ? 700 : 500
                            }
                        }
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    KxTextField {
                        id: jumpField
                        objectName: "story-jump"
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignTop
                        hint: "Nhảy tới chương số…"
                        semanticLabel: "Số chương cần mở"
                        inputMethodHints: Qt.ImhDigitsOnly
                        enterKeyType: Qt.EnterKeyGo
                        validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
                        error: storyPage.jumpError
                        onSubmitted: root.submitJump()
                    }
                    KxOutlineButton {
                        objectName: "story-jump-go"
                        Layout.alignment: Qt.AlignTop
                        label: "Đi"
                        action: () => root.submitJump()
                    }
                }
                Text {
                    id: listHeading
                    objectName: "story-chapters-heading"
                    Layout.topMargin: 8
                    text: "Danh sách chương"
                    color: KxTheme.textPrimary
                    font.family: "BeVietnamPro"
                    font.pixelSize: 18
                    font.weight: 800
                    Accessible.role: Accessible.Heading
                }
                KxOutlineButton {
                    objectName: "story-part-button"
                    visible: storyPage.hasParts
                    label: storyPage.partLabel
                    semanticLabel: "Chọn quyển hoặc phần để chuyển nhanh"
                    action: () => root.pickPart()
                }
                StoryPageBar {
                    Layout.fillWidth: true
                    keyPrefix: "story"
                    page: storyPage.page
                    pages: storyPage.pages
                    pageAction: page => root.goFrom(page * 50 - 49)
                }
                Repeater {
                    model: storyPage.rows
                    Item {
                        id: entry
                        required property var modelData
                        Layout.fillWidth: true
                        implicitHeight: modelData.header ? header.implicitHeight + 12 : tile.implicitHeight

                        Text {
                            id: header
                            visible: entry.modelData.header
                            anchors.bottom: parent.bottom
                            text: entry.modelData.label
                            textFormat: Text.PlainText
                            color: KxTheme.gold
                            font.family: "BeVietnamPro"
                            font.pixelSize: 14
                            font.weight: 700
                        }
                        StoryChapterTile {
                            id: tile
                            visible: !entry.modelData.header
                            width: parent.width
                            chapter: entry.modelData
                            action: () => root.openChapter(entry.modelData.n)
                        }
                    }
                }
                KxSpinner {
                    Layout.alignment: Qt.AlignHCenter
                    visible: storyPage.chaptersLoading
                    color: KxTheme.gold
                    Accessible.name: "Đang tải"
                }
                StoryErrorView {
                    Layout.fillWidth: true
                    visible: !storyPage.chaptersLoading && storyPage.chaptersError !== null
                    error: storyPage.chaptersError
                    layout: KxLayout.layout
                    retryAction: () => storyPage.retryChapters()
                }
                StoryPageBar {
                    Layout.fillWidth: true
                    visible: storyPage.rows.length > 0
                    keyPrefix: "story"
                    page: storyPage.page
                    pages: storyPage.pages
                    pageAction: page => root.goFrom(page * 50 - 49)
                }
                KxEmptyState {
                    Layout.alignment: Qt.AlignHCenter
                    visible: !storyPage.chaptersLoading && storyPage.chaptersError === null && storyPage.rows.length === 0
                    layout: "phone"
                    icon: KxIcons.book
                    title: "Chưa có chương nào"
                    detail: "Truyện đang được cập nhật."
                }
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: root.tv
        focus: true
        sourceComponent: Component { TvStoryDetailView { page: root } }
    }
}
