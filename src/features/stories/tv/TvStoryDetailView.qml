import QtQuick
import QtQuick.Layouts
import Tavirelo

// A story's page on the TV layout: its facts and actions on the left, its chapters on the right as numbered
// cells, 50 a page, with a pager by 50 and 100 chapters and the parts as chips. The chapter page first
// shown holds the last chapter read; only the pager, the parts and "Đang đọc" change it.
FocusScope {
    id: root

    required property Item page

    readonly property var detail: page.detailState
    readonly property var story: detail.story
    readonly property real count: story ? story.chapterCount : 0
    readonly property var last: detail.last
    readonly property bool canRead: count >= 1 || last !== null
    readonly property real pageNumber: detail.page
    readonly property real pageCount: detail.pages
    readonly property var chapters: detail.rows.filter(row => !row.header)
    readonly property real lastOnPage: chapters.length > 0 ? chapters[chapters.length - 1].n : detail.from
    // The chapter whose cell has focus, for the hint line; null when none has.
    property var focusedChapter: null
    property bool shown: true

    function openChapter(n, listen) {
        if (!page.router)
            return
        page.router.push(Routes.storyChapter(page.slug, n) + (listen ? "?nghe=1" : ""), () => {
            if (root.shown)
                root.detail.refreshLast()
        })
    }
    function goPage(q) {
        detail.goPage(Math.max(1, Math.min(q, pageCount)))
    }
    function chapterFocused(chapter, focused) {
        Qt.callLater(() => {
            if (!root.shown)
                return
            if (focused)
                root.focusedChapter = chapter
            else if (root.focusedChapter !== null && root.focusedChapter.n === chapter.n)
                root.focusedChapter = null
        })
    }

    readonly property bool failed: story === null && detail.error !== null

    objectName: "tv-story-detail"
    focus: true
    Component.onDestruction: shown = false
    onFailedChanged: if (failed) Qt.callLater(() => { if (root.shown && root.failed) placeholderHeader.focusBack() })

    TvStoryKeys {
        id: keys
        view: root
        backAction: () => StoryPieces.freeHdBack(root.page.router, "/truyen")
    }
    Keys.onPressed: event => event.accepted = keys.handle(event)

    Rectangle {
        anchors.fill: parent
        color: KxTheme.background
    }

    ColumnLayout {
        anchors { fill: parent; leftMargin: 38; rightMargin: 38; topMargin: 32 }
        visible: root.story === null
        spacing: 20

        TvStoryHeader {
            id: placeholderHeader
            Layout.fillWidth: true
            title: "Truyện"
            backAction: keys.backAction
        }
        Column {
            objectName: "tv-story-detail-skeleton"
            visible: root.detail.error === null
            spacing: 14
            KxSkeleton { width: 360; height: 34; radius: 8 }
            KxSkeleton { width: 220; height: 20; radius: 6 }
            KxSkeleton { width: 300; height: 56; radius: 14 }
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            StoryErrorView {
                anchors.centerIn: parent
                visible: root.detail.error !== null
                error: root.detail.error
                layout: "tv"
                retryAction: () => root.detail.retry()
            }
        }
    }

    TvInitialFocus {
        anchors { fill: parent; leftMargin: 38; rightMargin: 38; topMargin: 32 }
        visible: root.story !== null
        key: root.story !== null
        preferred: resume

        RowLayout {
            anchors.fill: parent
            spacing: 20

            Flickable {
                id: info
                objectName: "tv-story-info"
                Layout.preferredWidth: 400
                Layout.fillHeight: true
                contentHeight: infoColumn.implicitHeight + 34
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                ColumnLayout {
                    id: infoColumn
                    x: 10
                    y: 10
                    width: info.width - 20
                    spacing: 12

                    TvStoryText {
                        objectName: "tv-story-title"
                        Layout.fillWidth: true
                        text: root.story ? root.story.title : ""
                        size: 28
                        weight: 800
                        lineHeightFactor: 1.2
                        wrapMode: Text.Wrap
                        maximumLineCount: 4
                        elide: Text.ElideRight
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    KxTvFocusable {
                        objectName: "story-author-link"
                        readonly property bool linked: root.story !== null && root.story.authorSlug !== ""
                        Layout.fillWidth: true
                        visible: root.story !== null && root.story.author !== ""
                        enabled: linked
                        radius: 8
                        ringWidth: 3
                        ringGap: 2
                        semanticLabel: root.story ? "Tác giả " + root.story.author + (linked ? ", xem các truyện của tác giả này" : "") : ""
                        action: linked ? () => root.page.router.push(Routes.storiesOfAuthor(root.story.authorSlug), null) : null
                        contentItem: TvStoryText {
                            text: root.story ? "Tác giả: " + root.story.author : ""
                            size: 18
                            tone: parent.linked ? KxTheme.gold : KxTheme.textSoft
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                    TvStoryText {
                        Layout.fillWidth: true
                        visible: root.story !== null && root.story.series !== ""
                        text: root.story ? "Bộ: " + root.story.series : ""
                        tone: KxTheme.textMuted
                        wrapMode: Text.Wrap
                    }
                    Row {
                        spacing: 10
                        TvStoryText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.count + " chương"
                            tone: KxTheme.textMuted
                        }
                        TvStoryAudioBadge {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: root.story !== null && root.story.audioChapterCount > 0
                        }
                    }
                    Flow {
                        Layout.fillWidth: true
                        spacing: 12

                        KxTvButton {
                            id: resume
                            objectName: "story-resume"
                            label: root.last !== null ? "Đọc tiếp · Chương " + root.last : "Đọc từ đầu"
                            icon: KxIcons.play
                            action: root.canRead ? () => root.openChapter(root.last ?? 1, false) : null
                        }
                        KxTvButton {
                            objectName: "story-from-start"
                            visible: root.last !== null && root.last > 1
                            label: "Đọc từ đầu"
                            action: root.count >= 1 ? () => root.openChapter(1, false) : null
                        }
                        KxTvButton {
                            objectName: "story-listen"
                            visible: root.story !== null && root.story.audioChapterCount > 0
                            label: "Nghe audio"
                            icon: KxIcons.volume
                            action: visible && root.canRead ? () => root.openChapter(root.last ?? 1, true) : null
                        }
                        KxTvButton {
                            objectName: "story-favorite"
                            label: root.detail.favorite ? "Đã yêu thích" : "Yêu thích"
                            icon: KxIcons.heart
                            semanticLabel: root.detail.favorite ? "Bỏ khỏi yêu thích" : "Thêm vào yêu thích"
                            action: () => root.detail.toggleFavorite()
                        }
                        KxTvButton {
                            objectName: "story-movie"
                            visible: root.story !== null && root.story.movieAlias !== ""
                            label: "Xem phim"
                            icon: KxIcons.film
                            action: visible ? () => root.page.router.push(Routes.movie(root.story.movieAlias), null) : null
                        }
                        KxTvButton {
                            objectName: "tv-story-back"
                            label: "Quay lại"
                            icon: KxIcons.back
                            action: keys.backAction
                        }
                    }
                    TvStoryText {
                        Layout.topMargin: 8
                        visible: root.story !== null && root.story.voices.length > 0
                        text: "Giọng đọc mặc định"
                        tone: KxTheme.textSoft
                        weight: 700
                    }
                    Flow {
                        Layout.fillWidth: true
                        visible: root.story !== null && root.story.voices.length > 0
                        spacing: 10

                        Repeater {
                            model: root.story ? root.story.voices : []

                            TvStoryChip {
                                required property var modelData
                                readonly property bool chosen: modelData.key === root.detail.chosenVoice
                                objectName: "voice-chip-" + modelData.key
                                label: modelData.label
                                selected: chosen
                                accessibleLabel: "Giọng " + modelData.label + (chosen ? ", đang chọn" : "")
                                action: () => root.detail.pickVoice(modelData.key)
                            }
                        }
                    }
                }
            }

            ColumnLayout {
                objectName: "tv-story-chapter-panel"
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 8

                Row {
                    spacing: 14
                    TvStoryText {
                        text: "Danh sách chương"
                        size: 22
                        weight: 800
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    TvStoryText {
                        objectName: "tv-story-chapters-heading"
                        anchors.baseline: parent.children[0].baseline
                        text: "Chương " + root.detail.from + "–" + root.lastOnPage + " / " + root.count
                        tone: KxTheme.textMuted
                    }
                }
                ListView {
                    objectName: "tv-story-parts"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 58
                    visible: root.detail.hasParts
                    orientation: ListView.Horizontal
                    spacing: 10
                    clip: false
                    model: root.story !== null && root.detail.hasParts ? root.story.parts : []
                    delegate: TvStoryChip {
                        required property var modelData
                        readonly property string title: modelData.title !== "" ? modelData.title : modelData.key
                        y: 7
                        objectName: "story-part-" + modelData.key
                        label: title
                        accessibleLabel: title + ", chương " + modelData.fromN + " đến " + modelData.toN
                        selected: root.detail.partStart === modelData.fromN
                        action: () => root.detail.goPart(modelData.fromN)
                    }
                }
                // A strip that scrolls to the focused chip when the panel is narrower than the pager.
                Flickable {
                    id: pagerStrip
                    objectName: "tv-story-pager"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 58
                    contentWidth: pager.width
                    contentHeight: height
                    contentX: -leftMargin
                    leftMargin: 6
                    rightMargin: 6
                    clip: true
                    interactive: false

                    function reveal(chip) {
                        const right = chip.x + chip.width + rightMargin - width
                        contentX = Math.max(-leftMargin, Math.min(chip.x - leftMargin, Math.max(contentX, right)))
                    }

                    Row {
                        id: pager
                        height: pagerStrip.height
                        spacing: 10

                        component PagerChip: TvStoryChip {
                            id: pagerChip
                            property real target
                            property bool allowed
                            anchors.verticalCenter: parent.verticalCenter
                            chipEnabled: allowed
                            action: () => root.goPage(target)
                            onActiveFocusChanged: if (activeFocus) pagerStrip.reveal(pagerChip)
                        }

                        PagerChip { objectName: "story-page-first"; label: "Đầu"; accessibleLabel: "Trang đầu"; allowed: root.pageNumber >= 2; target: 1 }
                        PagerChip { objectName: "story-page-back2"; label: "−100"; accessibleLabel: "Lùi 100 chương"; allowed: root.pageNumber >= 2; target: root.pageNumber - 2 }
                        PagerChip { objectName: "story-page-prev"; label: "−50"; accessibleLabel: "Lùi 50 chương"; allowed: root.pageNumber >= 2; target: root.pageNumber - 1 }
                        TvStoryText {
                            objectName: "story-pager-" + root.pageNumber
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Trang " + root.pageNumber + " / " + root.pageCount
                            tone: KxTheme.gold
                            weight: 700
                        }
                        PagerChip { objectName: "story-page-next"; label: "+50"; accessibleLabel: "Tới 50 chương sau"; allowed: root.pageNumber < root.pageCount; target: root.pageNumber + 1 }
                        PagerChip { objectName: "story-page-next2"; label: "+100"; accessibleLabel: "Tới 100 chương sau"; allowed: root.pageNumber + 2 <= root.pageCount; target: root.pageNumber + 2 }
                        PagerChip { objectName: "story-page-last"; label: "Cuối"; accessibleLabel: "Trang cuối"; allowed: root.pageNumber < root.pageCount; target: root.pageCount }
                        PagerChip {
                            objectName: "story-page-resume"
                            visible: root.last !== null
                            label: "Đang đọc"
                            accessibleLabel: "Về trang chứa chương đang đọc"
                            allowed: visible
                            target: root.last !== null ? Math.floor((root.last - 1) / 50) + 1 : 1
                        }
                    }
                }
                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true

                    KxSpinner {
                        anchors.centerIn: parent
                        visible: root.detail.chaptersLoading
                        color: KxTheme.gold
                        Accessible.name: "Đang tải"
                    }
                    StoryErrorView {
                        anchors.centerIn: parent
                        visible: !root.detail.chaptersLoading && root.detail.chaptersError !== null
                        error: root.detail.chaptersError
                        layout: "tv"
                        retryAction: () => root.detail.retryChapters()
                    }
                    KxEmptyState {
                        objectName: "tv-story-no-chapters"
                        anchors.centerIn: parent
                        visible: !root.detail.chaptersLoading && root.detail.chaptersError === null && root.chapters.length === 0
                        layout: "tv"
                        icon: KxIcons.book
                        title: "Chưa có chương nào"
                        detail: "Truyện đang được cập nhật."
                    }
                    TvStoryGrid {
                        id: cells
                        objectName: "tv-story-chapters-" + root.pageNumber
                        anchors { fill: parent; margins: 4 }
                        visible: root.chapters.length > 0
                        columns: 10
                        columnGap: 8
                        tileHeight: 52
                        rowGap: 8
                        model: root.chapters
                        delegate: FocusScope {
                            id: slot
                            required property var modelData
                            required property int index
                            width: cells.cellWidth
                            height: cells.cellHeight

                            TvStoryChapterCell {
                                objectName: "chapter-" + slot.modelData.n
                                x: cells.tileX(slot.index)
                                width: cells.tileWidth
                                height: 52
                                n: slot.modelData.n
                                title: slot.modelData.label
                                hasAudio: slot.modelData.hasAudio
                                current: slot.modelData.current
                                ringGap: 1
                                focus: true
                                action: () => root.openChapter(slot.modelData.n, false)
                                onActiveFocusChanged: {
                                    if (activeFocus)
                                        cells.follow(slot.index)
                                    root.chapterFocused(slot.modelData, activeFocus)
                                }
                            }
                        }
                    }
                }
                TvStoryText {
                    objectName: "tv-story-hint"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 44
                    verticalAlignment: Text.AlignVCenter
                    text: root.focusedChapter !== null ? root.focusedChapter.label + (root.focusedChapter.hasAudio ? " · có audio" : "")
                                                       : "Chọn một chương rồi bấm OK để đọc"
                    tone: root.focusedChapter !== null ? KxTheme.textPrimary : KxTheme.textMuted
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
    }
}
