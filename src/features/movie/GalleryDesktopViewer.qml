import QtQuick
import Tavirelo

// The gallery on the desktop layout: a bar with the title's name, the counter, the kind badge and the close
// button; the stage with 96 free at each side; the toolbar (move, turn and flip, zoom, and the gold save
// button); the key hints; and the 80-high thumbnails.
FocusScope {
    id: root

    required property MovieGalleryState gallery

    readonly property var item: gallery.items[gallery.currentIndex] ?? ({ url: "", kind: "other" })

    objectName: "gallery-desktop"
    focus: true
    Keys.onPressed: event => stage.handleKey(event)
    Component.onCompleted: forceActiveFocus()

    component Tool: KxIconButton {
        size: 46
        radius: 10
        bg: Qt.rgba(1, 1, 1, 0.08)
    }
    component Divider: Rectangle {
        width: 1
        height: 28
        anchors.verticalCenter: parent.verticalCenter
        color: Qt.rgba(1, 1, 1, 0.14)
    }
    component Hint: KxText {
        anchors.verticalCenter: parent.verticalCenter
        textStyle: KxTextStyles.itemMeta
    }
    component Dot: Hint { text: "·"; leftPadding: 6; rightPadding: 6 }

    Column {
        anchors.fill: parent

        Item {
            width: parent.width
            height: 64

            Row {
                anchors.left: parent.left
                anchors.leftMargin: 24
                anchors.right: close.left
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10

                KxText {
                    objectName: "gallery-title"
                    width: Math.min(implicitWidth, parent.width - counter.width - badge.width - 20)
                    anchors.verticalCenter: parent.verticalCenter
                    textStyle: KxTextStyles.pageTitle
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    text: root.gallery.title
                }
                KxText {
                    id: counter

                    objectName: "gallery-counter"
                    anchors.verticalCenter: parent.verticalCenter
                    textStyle: KxTextStyles.body
                    text: "(" + (root.gallery.currentIndex + 1) + "/" + root.gallery.count + ")"
                }
                GalleryKindBadge {
                    id: badge

                    objectName: "gallery-kind"
                    anchors.verticalCenter: parent.verticalCenter
                    kind: root.item.kind
                }
            }
            KxIconButton {
                id: close

                objectName: "gallery-close"
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                bg: Qt.rgba(1, 1, 1, 0.12)
                icon: KxIcons.close
                label: "Đóng"
                action: () => root.gallery.close()
            }
        }

        GalleryStage {
            id: stage

            width: parent.width
            height: parent.height - 64 - tools.height - hints.height - thumbs.height - 16 - 14 - 12 - 18
            gallery: root.gallery
            sideRoom: 96
        }

        Item { width: 1; height: 16 }

        Row {
            id: tools

            objectName: "gallery-toolbar"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8

            Tool {
                objectName: "gallery-tool-previous"
                icon: KxIcons.chevronLeft
                label: "Ảnh trước"
                action: root.gallery.currentIndex > 0 ? () => stage.goTo(root.gallery.currentIndex - 1) : null
            }
            Tool {
                objectName: "gallery-tool-next"
                icon: KxIcons.chevronRight
                label: "Ảnh sau"
                action: root.gallery.currentIndex < root.gallery.count - 1 ? () => stage.goTo(root.gallery.currentIndex + 1) : null
            }
            Divider {}
            Tool { objectName: "gallery-tool-rotate-left"; icon: KxIcons.rotateLeft; label: "Xoay trái"; action: () => root.gallery.rotateLeft() }
            Tool { objectName: "gallery-tool-rotate-right"; icon: KxIcons.rotateRight; label: "Xoay phải"; action: () => root.gallery.rotateRight() }
            Tool { objectName: "gallery-tool-flip-h"; icon: KxIcons.flipHorizontal; label: "Lật ngang"; action: () => root.gallery.flipHorizontal() }
            Tool { objectName: "gallery-tool-flip-v"; icon: KxIcons.flipVertical; label: "Lật dọc"; action: () => root.gallery.flipVertical() }
            Divider {}
            Tool { objectName: "gallery-tool-zoom-out"; icon: KxIcons.zoomOut; label: "Thu nhỏ"; action: () => root.gallery.zoomOut() }
            Tool { objectName: "gallery-tool-zoom-in"; icon: KxIcons.zoomIn; label: "Phóng to"; action: () => root.gallery.zoomIn() }
            Tool { objectName: "gallery-tool-reset"; icon: KxIcons.refresh; label: "Đặt lại"; action: () => root.gallery.reset() }
            Divider {}
            KxPrimaryButton {
                objectName: "gallery-save"
                anchors.verticalCenter: parent.verticalCenter
                buttonHeight: 46
                radius: 10
                icon: KxIcons.download
                label: "Tải xuống"
                action: () => root.gallery.save()
            }
        }

        Item { width: 1; height: 14 }

        Row {
            id: hints

            objectName: "gallery-key-hints"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 6

            GalleryKeyCap { text: "←" }
            GalleryKeyCap { text: "→" }
            Hint { text: "Đổi ảnh" }
            Dot {}
            GalleryKeyCap { text: "+" }
            GalleryKeyCap { text: "−" }
            Hint { text: "Phóng to / thu nhỏ" }
            Dot {}
            GalleryKeyCap { text: "R" }
            Hint { text: "Xoay phải" }
            Dot {}
            GalleryKeyCap { text: "0" }
            Hint { text: "Đặt lại" }
            Dot {}
            GalleryKeyCap { text: "Esc" }
            Hint { text: "Đóng" }
        }

        Item { width: 1; height: 12 }

        GalleryThumbStrip {
            id: thumbs

            anchors.horizontalCenter: parent.horizontalCenter
            height: 80
            gallery: root.gallery
            onChosen: index => stage.goTo(index)
        }
    }
}
