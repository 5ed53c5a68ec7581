import QtQuick
import Tavirelo

// The gallery's stage: the images side by side, one page each, swiped or moved to in 180 ms; the previous
// and next arrows at its edges (dim and inert at the ends); the zoom pill at the top while the current
// image is zoomed past 1.02. Handles the viewer's keys (handleKey).
Item {
    id: root

    required property MovieGalleryState gallery
    property real arrowSize: 52
    property real arrowInset: 28
    property var arrowFill: Qt.rgba(1, 1, 1, 0.14)
    // Room left free at each side of the pages.
    property real sideRoom: 0

    readonly property int current: gallery.currentIndex

    // Moves to an image in 180 ms; ignored outside the images.
    function goTo(index) {
        if (index < 0 || index >= gallery.count)
            return
        slide.stop()
        slide.to = index * pager.width
        slide.start()
    }

    // Left, Right, Escape, + (numpad +, =), − (numpad −), R and 0; any other key is left to the views around.
    function handleKey(event) {
        switch (event.key) {
        case Qt.Key_Left: goTo(current - 1); break
        case Qt.Key_Right: goTo(current + 1); break
        case Qt.Key_Escape: gallery.close(); break
        case Qt.Key_Plus:
        case Qt.Key_Equal: gallery.zoomIn(); break
        case Qt.Key_Minus: gallery.zoomOut(); break
        case Qt.Key_R: gallery.rotateRight(); break
        case Qt.Key_0: gallery.reset(); break
        default: return
        }
        event.accepted = true
    }

    Flickable {
        id: pager

        // Puts the gallery's image in view at once: at the start and whenever the pages are laid out again.
        function place() {
            slide.stop()
            if (width > 0)
                contentX = root.gallery.currentIndex * width
        }

        objectName: "gallery-pager"
        anchors.fill: parent
        anchors.leftMargin: root.sideRoom
        anchors.rightMargin: root.sideRoom
        contentWidth: pages.width
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        interactive: root.gallery.currentScale <= 1.02
        clip: true
        // During a swipe or a move, the page under the middle of the view is the current one.
        onContentXChanged: {
            if (moving || slide.running)
                root.gallery.currentIndex = Math.round(contentX / width)
        }
        // A swipe ends on a whole page.
        onMovementEnded: root.goTo(root.gallery.currentIndex)
        onWidthChanged: place()
        onContentWidthChanged: place()
        Component.onCompleted: place()

        Row {
            id: pages

            Repeater {
                model: root.gallery.items

                GalleryPicture {
                    width: pager.width
                    height: pager.height
                    gallery: root.gallery
                }
            }
        }

        NumberAnimation {
            id: slide

            target: pager
            property: "contentX"
            duration: 180
            easing.type: Easing.OutCubic
        }
    }

    KxIconButton {
        objectName: "gallery-previous"
        anchors.left: parent.left
        anchors.leftMargin: root.arrowInset
        anchors.verticalCenter: parent.verticalCenter
        size: root.arrowSize
        iconSize: root.arrowSize * 0.46
        bg: root.arrowFill
        opacity: action !== null ? 1 : 0.35
        icon: KxIcons.chevronLeft
        label: "Ảnh trước"
        action: root.current > 0 ? () => root.goTo(root.current - 1) : null
    }
    KxIconButton {
        objectName: "gallery-next"
        anchors.right: parent.right
        anchors.rightMargin: root.arrowInset
        anchors.verticalCenter: parent.verticalCenter
        size: root.arrowSize
        iconSize: root.arrowSize * 0.46
        bg: root.arrowFill
        opacity: action !== null ? 1 : 0.35
        icon: KxIcons.chevronRight
        label: "Ảnh sau"
        action: root.current < root.gallery.count - 1 ? () => root.goTo(root.current + 1) : null
    }

    Rectangle {
        objectName: "gallery-zoom-pill"
        visible: root.gallery.scaleLabel !== ""
        anchors.top: parent.top
        anchors.topMargin: 12
        anchors.horizontalCenter: parent.horizontalCenter
        width: pillText.implicitWidth + 24
        height: 30
        radius: 15
        color: Qt.rgba(0, 0, 0, 0.6)
        border.color: Qt.rgba(1, 1, 1, 0.18)

        KxText {
            id: pillText

            anchors.centerIn: parent
            textStyle: KxTextStyles.buttonSmall
            color: KxTheme.textPrimary
            text: root.gallery.scaleLabel
        }
    }
}
