import QtQuick
import QtQuick.Layouts
import Tavirelo

// The chapter reader on the TV layout: the header with the chapter and its buttons, the text that Up and
// Down scroll a screen at a time (Left and Right change chapter, OK plays or pauses the narration, or opens
// the settings without one), the audio bar, and the settings panel at the right. Back closes the panel
// first. The reader screen keeps every value and is told of every change.
FocusScope {
    id: root

    property real chapterNumber: 1
    // The ChapterContent shown, or null.
    property var chapter: null
    property var error: null
    property int paragraphCount: 0
    property var paragraphAt: null
    property var retryAction: null
    property var backAction: null
    property var goToAction: null
    property var openChaptersAction: null
    property var audio: null
    property real fontSize: 18
    property var readerStyle: ({})
    property bool autoNext: true
    property var fontSizeAction: null
    property var styleAction: null
    property var autoNextAction: null
    property var rateAction: null
    property var voiceAction: null

    property bool panelOpen: false
    property bool shown: true
    readonly property bool loaded: chapter !== null && chapter !== undefined
    readonly property bool hasAudio: loaded && chapter.hasAudio
    readonly property var look: StoryReaderLook.resolve(readerStyle)
    readonly property alias textList: paragraphs

    function openPanel() {
        if (panelOpen)
            return
        panelOpen = true
        Qt.callLater(() => { if (root.shown && root.panelOpen) panel.focusFirst() })
    }
    function closePanel() {
        if (!panelOpen)
            return
        panelOpen = false
        Qt.callLater(() => { if (root.shown && !root.panelOpen) settingsButton.forceActiveFocus() })
    }
    function goPrev() {
        if (loaded && chapter.prev !== null && chapter.prev !== undefined)
            goToAction(chapter.prev)
    }
    function goNext() {
        if (loaded && chapter.next !== null && chapter.next !== undefined)
            goToAction(chapter.next)
    }
    // Scrolls 0.8 of the visible height down (1) or up (-1), within the list's extent.
    function scrollBy(direction) {
        const target = paragraphs.contentY + direction * 0.8 * paragraphs.height
        scroll.to = Math.max(paragraphs.minY, Math.min(target, paragraphs.maxY))
        scroll.restart()
    }

    objectName: "tv-reader"
    focus: true
    Component.onDestruction: shown = false
    onChapterNumberChanged: paragraphs.positionViewAtBeginning()

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Back || event.key === Qt.Key_Escape) {
            if (root.panelOpen)
                root.closePanel()
            else if (root.backAction)
                root.backAction()
            event.accepted = true
        } else if (event.key === Qt.Key_Up || event.key === Qt.Key_Left) {
            event.accepted = KxFocus.stepFocusWithin(root, false) || true
        } else if (event.key === Qt.Key_Down || event.key === Qt.Key_Right) {
            event.accepted = KxFocus.stepFocusWithin(root, true) || true
        }
    }

    Rectangle {
        anchors.fill: parent
        color: KxTheme.background
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        FocusScope {
            id: main
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: 0
            Layout.preferredWidth: 0
            clip: true
            enabled: !root.panelOpen
            focus: !root.panelOpen

            ColumnLayout {
                anchors.fill: parent
                spacing: 0

                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 48
                    Layout.rightMargin: 48
                    Layout.topMargin: 14
                    Layout.bottomMargin: 8
                    spacing: 16

                    TvReaderButton {
                        objectName: "tv-reader-back"
                        icon: KxIcons.back
                        caption: "Quay lại"
                        semanticLabel: "Quay lại trang truyện"
                        action: root.backAction
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        TvReaderText {
                            objectName: "tv-reader-caption"
                            Layout.fillWidth: true
                            text: root.loaded ? StoryLogic.chapterLabel(root.chapter.n, root.chapter.title) : "Chương " + root.chapterNumber
                            size: 22
                            weight: 800
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        TvReaderText {
                            objectName: "tv-reader-hint"
                            Layout.fillWidth: true
                            visible: root.loaded
                            text: root.hasAudio ? "▲▼ cuộn · ◀▶ đổi chương · OK phát/dừng" : "▲▼ cuộn · ◀▶ đổi chương · OK cài đặt"
                            tone: KxTheme.textMuted
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                    TvReaderButton {
                        objectName: "tv-reader-chapters"
                        icon: KxIcons.list
                        caption: "Chương"
                        semanticLabel: "Danh sách chương"
                        action: root.openChaptersAction
                    }
                    TvReaderButton {
                        id: settingsButton
                        objectName: "tv-reader-settings"
                        icon: KxIcons.textSize
                        caption: "Cài đặt"
                        semanticLabel: "Cài đặt chữ, màu nền và audio"
                        action: () => root.openPanel()
                    }
                }

                // A new chapter puts the focus on its text after the frame.
                TvInitialFocus {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    key: root.loaded ? "chapter-" + root.chapter.n : "loading"

                    Column {
                        objectName: "tv-reader-skeleton"
                        visible: !root.loaded && root.error === null
                        anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 48; rightMargin: 48; topMargin: 12 }
                        spacing: 14
                        KxSkeleton { width: 320; height: 34; radius: 8 }
                        Repeater {
                            model: 6
                            KxSkeleton { width: parent.width; height: 20; radius: 6 }
                        }
                    }
                    StoryErrorView {
                        anchors.centerIn: parent
                        visible: !root.loaded && root.error !== null
                        error: root.error
                        layout: "tv"
                        notFoundTitle: "Không tìm thấy chương này"
                        retryAction: root.retryAction
                    }
                    FocusScope {
                        id: textArea
                        objectName: "tv-reader-text"
                        anchors.fill: parent
                        visible: root.loaded
                        activeFocusOnTab: true
                        focus: true

                        Keys.onPressed: event => {
                            const atEnd = paragraphs.contentY >= paragraphs.maxY - 1 || paragraphs.maxY <= paragraphs.minY
                            const atStart = paragraphs.contentY <= paragraphs.minY + 1 || paragraphs.maxY <= paragraphs.minY
                            switch (event.key) {
                            case Qt.Key_Down:
                                if (!paragraphs.visible || atEnd)
                                    return
                                root.scrollBy(1)
                                break
                            case Qt.Key_PageDown:
                                if (paragraphs.visible && !atEnd)
                                    root.scrollBy(1)
                                break
                            case Qt.Key_Up:
                                if (!paragraphs.visible || atStart)
                                    return
                                root.scrollBy(-1)
                                break
                            case Qt.Key_PageUp:
                                if (paragraphs.visible && !atStart)
                                    root.scrollBy(-1)
                                break
                            case Qt.Key_Left:
                                root.goPrev()
                                break
                            case Qt.Key_Right:
                                root.goNext()
                                break
                            case Qt.Key_Menu:
                                root.openPanel()
                                break
                            default:
                                if (event.isAutoRepeat || !StoryPieces.isTvSelectKey(event.key))
                                    return
                                if (root.hasAudio && !root.audio.loading)
                                    root.audio.playOrPause()
                                else
                                    root.openPanel()
                            }
                            event.accepted = true
                        }

                        Rectangle {
                            objectName: "story-reader-bg"
                            anchors.fill: parent
                            color: root.loaded && root.chapter.textAvailable ? root.look.background : KxTheme.background
                        }
                        KxEmptyState {
                            objectName: "story-no-text"
                            anchors.centerIn: parent
                            visible: root.loaded && !root.chapter.textAvailable
                            layout: "tv"
                            icon: KxIcons.film
                            title: "Chưa có văn bản cho chương này"
                            detail: root.hasAudio ? "Bạn vẫn có thể nghe audio ở thanh phía dưới." : ""
                        }
                        ListView {
                            id: paragraphs
                            readonly property real minY: originY - topMargin
                            readonly property real maxY: Math.max(minY, originY + contentHeight + bottomMargin - height)

                            objectName: "story-text"
                            anchors { top: parent.top; bottom: parent.bottom; horizontalCenter: parent.horizontalCenter }
                            width: Math.min(920, parent.width - 96)
                            visible: root.loaded && root.chapter.textAvailable
                            model: visible ? root.paragraphCount + 1 : 0
                            topMargin: 12
                            bottomMargin: 28
                            interactive: false
                            boundsBehavior: Flickable.StopAtBounds

                            NumberAnimation on contentY { id: scroll; running: false; duration: 180; easing.type: Easing.OutCubic }

                            delegate: Text {
                                required property int index
                                objectName: index === 0 ? "story-heading" : "story-paragraph"
                                width: paragraphs.width
                                bottomPadding: index === 0 ? 20 : 18
                                text: index === 0 ? StoryLogic.chapterLabel(root.chapter.n, root.chapter.title) : root.paragraphAt(index - 1)
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: index === 0 ? root.look.title : root.look.body
                                font.family: root.look.family
                                font.weight: index === 0 ? 800 : root.look.weight
                                font.pixelSize: index === 0 ? root.fontSize * 1.35 + 6 : root.fontSize * 1.35
                                lineHeightMode: Text.ProportionalHeight
                                lineHeight: index === 0 ? 1.0 : 1.6
                                Accessible.role: index === 0 ? Accessible.Heading : Accessible.StaticText
                            }
                        }
                    }
                }
                TvReaderBar {
                    Layout.fillWidth: true
                    visible: root.loaded
                    audio: root.audio
                    hasAudio: root.hasAudio
                    prevAction: root.loaded && root.chapter.prev !== null && root.chapter.prev !== undefined ? () => root.goPrev() : null
                    nextAction: root.loaded && root.chapter.next !== null && root.chapter.next !== undefined ? () => root.goNext() : null
                }
            }
        }
        TvReaderPanel {
            id: panel
            Layout.fillHeight: true
            Layout.preferredWidth: 420
            visible: root.panelOpen
            focus: root.panelOpen
            audio: root.audio
            hasAudio: root.hasAudio
            fontSize: root.fontSize
            readerStyle: root.readerStyle
            autoNext: root.autoNext
            fontSizeAction: root.fontSizeAction
            styleAction: root.styleAction
            autoNextAction: root.autoNextAction
            rateAction: root.rateAction
            voiceAction: root.voiceAction
            closeAction: () => root.closePanel()
        }
    }
}
