import QtQuick
import Tavirelo

// The gallery on the phone layout: a bar with the close button, the counter with the kind badge and the
// title's name; the stage with small arrows, the zoom pill and a hint at the bottom (while zoomed: how to
// move over the image and a gold "Đặt lại"); seven tools; and the 52-high thumbnails.
FocusScope {
    id: root

    required property MovieGalleryState gallery

    readonly property var item: gallery.items[gallery.currentIndex] ?? ({ url: "", kind: "other" })
    readonly property bool zoomed: gallery.scaleLabel !== ""

    objectName: "gallery-phone"
    focus: true
    Keys.onPressed: event => stage.handleKey(event)
    Component.onCompleted: forceActiveFocus()

    component Tool: DetailTappable {
        id: tool

        required property string icon
        required property string label

        width: parent ? (parent.width - 6 * 4) / 7 : 0
        height: 66
        radius: 10
        accessibleLabel: label
        contentItem: Column {
            spacing: 4
            topPadding: 6

            KxIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                svg: tool.icon
                size: 22
                color: KxTheme.textPrimary
            }
            KxText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textStyle: KxTextStyles.navLabel
                color: KxTheme.textPrimary
                // Two lines where a narrow tool cannot hold its label on one.
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                text: tool.label
            }
        }
    }

    Column {
        anchors.fill: parent

        Item {
            width: parent.width
            height: 60

            KxIconButton {
                objectName: "gallery-close"
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                icon: KxIcons.close
                label: "Đóng"
                action: () => root.gallery.close()
            }
            Column {
                anchors.centerIn: parent
                width: parent.width - 2 * 60
                spacing: 2

                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 8

                    KxText {
                        objectName: "gallery-counter"
                        anchors.verticalCenter: parent.verticalCenter
                        textStyle: KxTextStyles.itemTitle
                        text: (root.gallery.currentIndex + 1) + "/" + root.gallery.count
                    }
                    GalleryKindBadge {
                        objectName: "gallery-kind"
                        anchors.verticalCenter: parent.verticalCenter
                        kind: root.item.kind
                    }
                }
                KxText {
                    objectName: "gallery-title"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    textStyle: KxTextStyles.itemMeta
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    text: root.gallery.title
                }
            }
        }

        GalleryStage {
            id: stage

            width: parent.width
            height: parent.height - 60 - tools.height - thumbs.height - 8 - 10 - 12
            gallery: root.gallery
            arrowSize: 36
            arrowInset: 8
            arrowFill: Qt.rgba(0, 0, 0, 0.5)

            Column {
                objectName: "gallery-hint"
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 12
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width - 32
                spacing: 8

                KxText {
                    objectName: "gallery-hint-text"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textStyle: KxTextStyles.itemMeta
                    style: Text.Outline
                    styleColor: Qt.rgba(0, 0, 0, 0.6)
                    text: root.zoomed ? "Kéo bằng một ngón để xem phần khác của ảnh"
                        : root.item.kind === "poster" ? "Ảnh dọc vừa chiều cao, hai bên chừa nền đen"
                        : "Ảnh ngang vừa chiều rộng · vuốt trái/phải để đổi ảnh · chụm hai ngón hoặc chạm đúp để phóng to"
                }
                KxPrimaryButton {
                    objectName: "gallery-hint-reset"
                    visible: root.zoomed
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: KxButtonSize.small
                    label: "Đặt lại"
                    action: () => root.gallery.reset()
                }
            }
        }

        Item { width: 1; height: 8 }

        Row {
            id: tools

            objectName: "gallery-tools"
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 16
            spacing: 4

            Tool { objectName: "gallery-tool-rotate-left"; icon: KxIcons.rotateLeft; label: "Xoay trái"; action: () => root.gallery.rotateLeft() }
            Tool { objectName: "gallery-tool-rotate-right"; icon: KxIcons.rotateRight; label: "Xoay phải"; action: () => root.gallery.rotateRight() }
            Tool { objectName: "gallery-tool-flip-h"; icon: KxIcons.flipHorizontal; label: "Lật ngang"; action: () => root.gallery.flipHorizontal() }
            Tool { objectName: "gallery-tool-flip-v"; icon: KxIcons.flipVertical; label: "Lật dọc"; action: () => root.gallery.flipVertical() }
            Tool { objectName: "gallery-tool-zoom-in"; icon: KxIcons.zoomIn; label: "Phóng to"; action: () => root.gallery.zoomIn() }
            Tool { objectName: "gallery-save"; icon: KxIcons.download; label: "Lưu ảnh"; action: () => root.gallery.save() }
            Tool { objectName: "gallery-tool-reset"; icon: KxIcons.refresh; label: "Đặt lại"; action: () => root.gallery.reset() }
        }

        Item { width: 1; height: 10 }

        GalleryThumbStrip {
            id: thumbs

            anchors.horizontalCenter: parent.horizontalCenter
            height: 52
            gap: 6
            gallery: root.gallery
            onChosen: index => stage.goTo(index)
        }
    }
}
