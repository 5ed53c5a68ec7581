import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Tavirelo

// The reader's chapter list: groups of 100 chapters from the service with part headers, the chapter being
// read marked and shown third from the top. A bottom sheet on the phone layout, a dialog on the desktop.
// `answered` comes once, when it has closed, with the chosen chapter number or undefined; it then removes
// itself.
T.Popup {
    id: root

    property string slug
    property int n: 1
    property var total: null
    property var chosen: undefined
    readonly property bool sheet: KxLayout.layout === "phone"
    readonly property real windowWidth: parent ? parent.width : 0
    readonly property real windowHeight: parent ? parent.height : 0

    signal answered(var chapter)

    function pickPart() {
        StoryPieces.showStoryPartPicker(root.contentItem, root.n, picker.parts).then(part => {
            if (part && root.visible)
                picker.goPart(part.fromN)
        })
    }

    objectName: "story-chapter-picker"
    parent: T.Overlay.overlay
    modal: true
    dim: true
    focus: true
    padding: 0
    width: sheet ? windowWidth : Math.min(520, windowWidth - 32)
    height: windowHeight * 0.8
    x: (windowWidth - width) / 2
    y: sheet ? windowHeight - height : (windowHeight - height) / 2
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    onClosed: {
        answered(chosen)
        destroy()
    }
    T.Overlay.modal: Rectangle { color: Qt.rgba(0.02, 0.03, 0.02, 0.72) }
    background: Rectangle {
        color: KxTheme.surface
        radius: root.sheet ? 24 : 14
        border.width: 1
        border.color: KxTheme.border
        // The sheet's lower corners stand square on the window's edge.
        Rectangle {
            visible: root.sheet
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 24
            color: KxTheme.surface
        }
    }

    StoryChapterPickerState {
        id: picker
        slug: root.slug
        n: root.n
        total: root.total
    }

    contentItem: Column {
        Item {
            width: parent.width
            height: 56

            KxIconButton {
                objectName: "story-picker-prev"
                anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
                icon: KxIcons.back
                label: "Nhóm chương trước"
                action: picker.prevEnabled ? () => picker.goPrevGroup() : null
            }
            Text {
                objectName: "story-picker-title"
                anchors.centerIn: parent
                width: parent.width - 200
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                text: picker.title
                elide: Text.ElideRight
                color: KxTheme.textPrimary
                font.family: "BeVietnamPro"
                font.pixelSize: 16
                font.weight: 800
            }
            Row {
                anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
                KxIconButton {
                    objectName: "story-picker-parts"
                    visible: picker.parts.length >= 2
                    icon: KxIcons.book
                    color: KxTheme.gold
                    label: "Chọn quyển hoặc phần"
                    action: () => root.pickPart()
                }
                KxIconButton {
                    objectName: "story-picker-next"
                    icon: KxIcons.chevronRight
                    label: "Nhóm chương sau"
                    action: picker.nextEnabled ? () => picker.goNextGroup() : null
                }
            }
        }
        Rectangle {
            width: parent.width
            height: 1
            color: KxTheme.border
        }
        Item {
            width: parent.width
            height: root.height - 57

            Column {
                anchors.centerIn: parent
                spacing: 8
                visible: picker.loading
                KxSpinner {
                    anchors.horizontalCenter: parent.horizontalCenter
                    color: KxTheme.gold
                    Accessible.name: "Đang tải"
                }
            }
            Column {
                anchors.centerIn: parent
                spacing: 8
                visible: picker.failed
                Text {
                    text: "Không tải được danh sách chương"
                    color: KxTheme.textMuted
                    font.family: "BeVietnamPro"
                    font.pixelSize: 14
                }
                KxTextButton {
                    objectName: "story-picker-retry"
                    anchors.horizontalCenter: parent.horizontalCenter
                    label: "Thử lại"
                    action: () => picker.goGroup(picker.from)
                }
            }
            // A new list for each group, so that each group opens with its current chapter third from the top.
            Loader {
                anchors.fill: parent
                active: !picker.loading && !picker.failed
                sourceComponent: ListView {
                    id: list
                    objectName: "story-picker-list"
                    clip: true
                    model: picker.rows
                    contentY: picker.currentRow < 3 ? 0 : (picker.currentRow - 2) * 52
                    Component.onCompleted: contentY = picker.currentRow < 3 ? 0 : (picker.currentRow - 2) * 52
                    delegate: Item {
                        id: row
                        required property var modelData
                        required property int index
                        readonly property bool current: !modelData.header && modelData.n === root.n

                        width: list.width
                        height: 52

                        Text {
                            objectName: "story-picker-part-" + row.index
                            visible: row.modelData.header
                            anchors { left: parent.left; leftMargin: 20; bottom: parent.bottom; bottomMargin: 8 }
                            textFormat: Text.PlainText
                            text: row.modelData.label
                            color: KxTheme.gold
                            font.family: "BeVietnamPro"
                            font.pixelSize: 14
                            font.weight: 700
                        }
                        StoryTap {
                            objectName: row.modelData.header ? "" : "story-picker-" + row.modelData.n
                            visible: !row.modelData.header
                            anchors { fill: parent; leftMargin: 8; rightMargin: 8; topMargin: 2; bottomMargin: 2 }
                            radius: 12
                            label: row.modelData.label
                            action: () => {
                                root.chosen = row.modelData.n
                                root.close()
                            }
                            background: Rectangle {
                                radius: 12
                                color: row.current ? KxTheme.goldFill : "transparent"
                            }
                            contentItem: Item {
                                Text {
                                    anchors { left: parent.left; leftMargin: 12; right: audioIcon.left; rightMargin: 8
                                              verticalCenter: parent.verticalCenter }
                                    textFormat: Text.PlainText
                                    text: row.modelData.label
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    color: row.current ? KxTheme.gold : KxTheme.textSoft
                                    font.family: "BeVietnamPro"
                                    font.pixelSize: 15
                                    font.weight: row.current ? 700 : 400
                                }
                                KxIcon {
                                    id: audioIcon
                                    anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                                    visible: row.modelData.hasAudio === true
                                    svg: KxIcons.volume
                                    size: 16
                                    color: KxTheme.gold
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
