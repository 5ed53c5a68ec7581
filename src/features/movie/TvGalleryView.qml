import QtQuick
import Tavirelo

// The gallery on the TV layout: one image at a time, moved through with the remote's left and right keys,
// closed with its back key from every state. A frame (the title, the counter and kind badge, the back hint,
// the content in a black rounded area, the key hints) holds the skeleton, the error with "Thử lại", the
// empty state, or the viewer with its arrows and position dots.
FocusScope {
    id: root

    required property MovieGalleryState gallery

    readonly property bool ready: gallery.status === "ready"
    readonly property var item: gallery.items[gallery.currentIndex] ?? ({ url: "", kind: "other" })

    // New index clamped to the images; shown at once, no wrap-around.
    function go(step) {
        gallery.currentIndex = gallery.clampIndex(gallery.currentIndex + step)
    }

    objectName: "tv-gallery"
    focus: true
    Component.onCompleted: forceActiveFocus()
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Back || event.key === Qt.Key_Escape) {
            event.accepted = true
            root.gallery.close()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "#050806"
    }

    Item {
        anchors.fill: parent
        anchors.leftMargin: 48
        anchors.rightMargin: 48
        anchors.topMargin: 32
        anchors.bottomMargin: 28

        Item {
            id: header

            width: parent.width
            height: 44

            Row {
                anchors.left: parent.left
                anchors.right: backHint.left
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 14

                KxText {
                    objectName: "tv-gallery-title"
                    width: Math.min(implicitWidth, parent.width - (counter.visible ? counter.width + 14 : 0)
                                    - (badge.visible ? badge.width + 14 : 0))
                    anchors.verticalCenter: parent.verticalCenter
                    textStyle: KxTextStyles.dialogTitleTv
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    text: root.gallery.status === "ready" || root.gallery.status === "empty" ? root.gallery.title : ""
                }
                KxText {
                    id: counter

                    objectName: "tv-gallery-counter"
                    visible: root.ready
                    anchors.verticalCenter: parent.verticalCenter
                    textStyle: KxTextStyles.sectionTitle
                    color: KxTheme.textMuted
                    text: "· " + (root.gallery.currentIndex + 1) + "/" + root.gallery.count
                }
                GalleryKindBadge {
                    id: badge

                    objectName: "tv-gallery-kind"
                    visible: root.ready && kind !== "other"
                    anchors.verticalCenter: parent.verticalCenter
                    size: KxBadgeSize.tagTv
                    kind: root.item.kind
                }
            }
            KxText {
                id: backHint

                objectName: "tv-gallery-back-hint"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                textStyle: KxTextStyles.body
                textFormat: Text.StyledText
                text: "Bấm <b>Back</b> để quay lại"
                Accessible.role: Accessible.Button
                Accessible.name: "Bấm Back để quay lại"

                TapHandler {
                    onTapped: root.gallery.close()
                }
            }
        }

        Rectangle {
            id: area

            objectName: "tv-gallery-area"
            anchors.top: header.bottom
            anchors.topMargin: 18
            anchors.bottom: keyHints.top
            anchors.bottomMargin: 18
            width: parent.width
            radius: 12
            color: "black"
            clip: true

            KxSkeleton {
                objectName: "tv-gallery-skeleton"
                visible: root.gallery.status === "loading"
                anchors.fill: parent
                radius: 12
            }
            TvErrorState {
                visible: root.gallery.status === "error"
                anchors.fill: parent
                network: root.gallery.failure?.network === true
                title: root.gallery.failure?.title ?? ""
                detail: root.gallery.failure?.detail ?? ""
                retryAction: () => root.gallery.retry()
            }
            KxEmptyState {
                objectName: "tv-gallery-empty"
                visible: root.gallery.status === "empty"
                anchors.fill: parent
                layout: "tv"
                title: "Phim chưa có ảnh"
            }
            Loader {
                anchors.fill: parent
                active: root.ready
                focus: true
                sourceComponent: TvGalleryViewer {
                    gallery: root.gallery
                    onStep: step => root.go(step)
                }
            }
        }

        Row {
            id: keyHints

            objectName: "tv-gallery-key-hints"
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 28

            KxText {
                textStyle: KxTextStyles.body
                textFormat: Text.StyledText
                text: "<b>◀ ▶</b> Đổi ảnh"
            }
            KxText {
                textStyle: KxTextStyles.body
                textFormat: Text.StyledText
                text: "<b>Quay lại</b> Thoát"
            }
        }
    }
}
