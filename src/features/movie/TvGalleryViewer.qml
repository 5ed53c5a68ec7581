import QtQuick
import Tavirelo

// The TV gallery's viewer: the current image centred above a 36-high strip (a poster full height, a banner
// full width, any other image in the whole area), round arrows at the sides (dim and inert at the ends) and
// the position dots 14 above the bottom, shrunk to fit when too many. Left and right ask for a step; up,
// down, select and enter are taken so that focus stays here; other keys (back among them) go on.
FocusScope {
    id: root

    required property MovieGalleryState gallery

    readonly property int current: gallery.currentIndex
    readonly property var item: gallery.items[current] ?? ({ url: "", kind: "other" })

    signal step(int step)

    objectName: "tv-gallery-viewer"
    focus: true
    Component.onCompleted: forceActiveFocus()
    Keys.onPressed: event => {
        switch (event.key) {
        case Qt.Key_Left: root.step(-1); break
        case Qt.Key_Right: root.step(1); break
        case Qt.Key_Up:
        case Qt.Key_Down:
        case Qt.Key_Select:
        case Qt.Key_Enter:
        case Qt.Key_Return: break
        default: return
        }
        event.accepted = true
    }

    Item {
        id: stage

        width: parent.width
        height: parent.height - 36

        KxNetworkImage {
            objectName: "tv-gallery-picture"
            anchors.centerIn: parent
            width: root.item.kind === "poster" ? Math.min(stage.height * 2 / 3, stage.width) : stage.width
            height: root.item.kind === "banner" ? Math.min(stage.width * 9 / 16, stage.height) : stage.height
            source: root.item.url
            fillMode: Image.PreserveAspectFit
            semanticLabel: root.item.kind === "poster" ? "Poster" : root.item.kind === "banner" ? "Banner" : "Ảnh phim"
        }
    }

    KxIconButton {
        objectName: "tv-gallery-previous"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        size: 52
        iconSize: 26
        bg: Qt.rgba(1, 1, 1, 0.16)
        opacity: action !== null ? 1 : 0.35
        focusPolicy: Qt.NoFocus
        icon: KxIcons.chevronLeft
        label: "Ảnh trước"
        action: root.current > 0 ? () => root.step(-1) : null
    }
    KxIconButton {
        objectName: "tv-gallery-next"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        size: 52
        iconSize: 26
        bg: Qt.rgba(1, 1, 1, 0.16)
        opacity: action !== null ? 1 : 0.35
        focusPolicy: Qt.NoFocus
        icon: KxIcons.chevronRight
        label: "Ảnh sau"
        action: root.current < root.gallery.count - 1 ? () => root.step(1) : null
    }

    Row {
        id: dots

        objectName: "tv-gallery-dots"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 14
        spacing: 8
        scale: Math.min(1, (root.width - 32) / implicitWidth)
        Accessible.ignored: true

        Repeater {
            model: root.gallery.count

            Rectangle {
                required property int index

                objectName: "tv-gallery-dot-" + index
                width: index === root.current ? 26 : 10
                height: 10
                radius: 5
                color: index === root.current ? KxTheme.gold : "#ff2c4a36"

                Behavior on width {
                    NumberAnimation { duration: 180 }
                }
            }
        }
    }
}
