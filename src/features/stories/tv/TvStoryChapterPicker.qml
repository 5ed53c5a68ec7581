import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tavirelo

// The chapter list on the TV layout: a panel over the right of the screen with 100 chapters at a time, the
// chapter being read focused, moves by 100, to the first group, back to the current one and to a part.
// Focus cannot leave it; Back closes it without a choice. `answered` comes once, when it has closed, with
// the chosen chapter number or undefined; it then removes itself.
T.Popup {
    id: root

    property string slug
    property real n: 1
    property var total: null
    property var chosen: undefined
    readonly property var chapters: picker.rows.filter(row => !row.header)
    readonly property real currentFrom: Math.floor((Math.max(n, 1) - 1) / 100) * 100 + 1

    signal answered(var chapter)

    function choose(chapter) {
        chosen = chapter
        close()
    }

    objectName: "tv-story-chapter-picker"
    parent: T.Overlay.overlay
    modal: true
    dim: true
    focus: true
    padding: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    closePolicy: T.Popup.CloseOnEscape
    onClosed: {
        answered(chosen)
        destroy()
    }
    T.Overlay.modal: Rectangle { color: KxTheme.scrimTv }
    background: Item {}

    StoryChapterPickerState {
        id: picker
        slug: root.slug
        n: root.n
        total: root.total
    }

    contentItem: Item {
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Back) {
                root.close()
                event.accepted = true
            } else if (event.key === Qt.Key_Up || event.key === Qt.Key_Left) {
                event.accepted = KxFocus.stepFocusWithin(keeper, false) || true
            } else if (event.key === Qt.Key_Down || event.key === Qt.Key_Right) {
                event.accepted = KxFocus.stepFocusWithin(keeper, true) || true
            }
        }

        Rectangle {
            objectName: "tv-story-picker-panel"
            anchors { top: parent.top; bottom: parent.bottom; right: parent.right }
            width: Math.min(680, parent.width)
            color: KxTheme.surface

            KxFocusKeeper {
                id: keeper
                anchors { fill: parent; leftMargin: 28; rightMargin: 28; topMargin: 28; bottomMargin: 20 }
                interval: 400

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 12

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 12
                        TvStoryText {
                            objectName: "story-picker-title"
                            Layout.fillWidth: true
                            text: picker.title
                            size: 22
                            weight: 800
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        KxTvButton {
                            objectName: "story-picker-close"
                            label: "Đóng"
                            icon: KxIcons.close
                            action: () => root.close()
                        }
                    }
                    Row {
                        Layout.preferredHeight: 58
                        spacing: 10

                        TvStoryChip {
                            objectName: "story-picker-first"
                            anchors.verticalCenter: parent.verticalCenter
                            label: "Đầu"
                            chipEnabled: picker.from >= 2
                            action: () => picker.goGroup(1)
                        }
                        TvStoryChip {
                            objectName: "story-picker-prev"
                            anchors.verticalCenter: parent.verticalCenter
                            label: "−100"
                            chipEnabled: picker.prevEnabled
                            action: () => picker.goPrevGroup()
                        }
                        TvStoryChip {
                            objectName: "story-picker-next"
                            anchors.verticalCenter: parent.verticalCenter
                            label: "+100"
                            chipEnabled: picker.nextEnabled
                            action: () => picker.goNextGroup()
                        }
                        TvStoryChip {
                            objectName: "story-picker-current"
                            anchors.verticalCenter: parent.verticalCenter
                            label: "Chương hiện tại"
                            chipEnabled: root.currentFrom !== picker.from
                            action: () => picker.goGroup(root.currentFrom)
                        }
                    }
                    ListView {
                        objectName: "tv-story-picker-parts"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 58
                        visible: picker.parts.length >= 2
                        orientation: ListView.Horizontal
                        spacing: 8
                        clip: false
                        model: visible ? picker.parts : []
                        delegate: TvStoryChip {
                            required property var modelData
                            y: 7
                            objectName: "story-part-" + modelData.key
                            label: modelData.title !== "" ? modelData.title : modelData.key
                            selected: modelData.fromN <= picker.from && picker.from <= modelData.toN
                            action: () => picker.goPart(modelData.fromN)
                        }
                    }
                    Item {
                        Layout.fillWidth: true
                        Layout.fillHeight: true

                        KxSpinner {
                            anchors.centerIn: parent
                            visible: picker.loading
                            color: KxTheme.gold
                            Accessible.name: "Đang tải"
                        }
                        Column {
                            anchors.centerIn: parent
                            visible: picker.failed
                            spacing: 16
                            TvStoryText {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: "Không tải được danh sách chương"
                                tone: KxTheme.textSoft
                            }
                            Loader {
                                anchors.horizontalCenter: parent.horizontalCenter
                                active: picker.failed
                                sourceComponent: KxTvButton {
                                    objectName: "story-picker-retry"
                                    label: "Thử lại"
                                    icon: KxIcons.refresh
                                    autofocus: true
                                    action: () => picker.goGroup(picker.from)
                                }
                            }
                        }
                        TvStoryGrid {
                            id: cells
                            objectName: "tv-story-picker-grid-" + picker.from
                            anchors { fill: parent; margins: 4 }
                            visible: !picker.loading && !picker.failed
                            columns: 10
                            columnGap: 6
                            tileHeight: 46
                            rowGap: 6
                            model: visible ? root.chapters : []
                            // The chapter being read takes the focus, else the first cell.
                            onCountChanged: if (count > 0) Qt.callLater(() => {
                                const index = root.chapters.findIndex(chapter => chapter.n === root.n)
                                cells.currentIndex = Math.max(0, index)
                                cells.positionViewAtIndex(cells.currentIndex, GridView.Center)
                                cells.forceActiveFocus()
                            })
                            delegate: FocusScope {
                                id: slot
                                required property var modelData
                                required property int index
                                width: cells.cellWidth
                                height: cells.cellHeight

                                TvStoryChapterCell {
                                    objectName: "story-picker-" + slot.modelData.n
                                    x: cells.tileX(slot.index)
                                    width: cells.tileWidth
                                    height: 46
                                    n: slot.modelData.n
                                    title: slot.modelData.label
                                    hasAudio: slot.modelData.hasAudio
                                    current: slot.modelData.n === root.n
                                    sayCurrent: false
                                    restFill: KxTheme.surfaceHigh
                                    focus: true
                                    action: () => root.choose(slot.modelData.n)
                                    onActiveFocusChanged: if (activeFocus) cells.follow(slot.index)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
