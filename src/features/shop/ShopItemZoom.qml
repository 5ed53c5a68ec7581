import QtQuick
import QtQuick.Templates as T
import Tavirelo

// A shop item enlarged in a modal dialog over a dimmed window: its picture (or only its title when it has
// none or the picture fails) and its title. Closes on the close button, Escape or a tap outside.
T.Popup {
    id: root

    property var imageUrl: null
    property string title

    objectName: "shop-item-zoom"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    dim: true
    focus: true
    padding: 20
    implicitWidth: Math.min(parent ? parent.width - 48 : 420, 420)
    implicitHeight: column.implicitHeight + topPadding + bottomPadding
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    T.Overlay.modal: Rectangle { color: KxTheme.scrimDialog }

    background: Rectangle {
        radius: KxTheme.dialogRadius
        color: KxTheme.surface
        border.width: 1
        border.color: KxTheme.goldBorder
    }

    contentItem: Column {
        id: column

        spacing: 14

        Item {
            width: parent.width
            height: close.height

            KxIconButton {
                id: close

                objectName: "shop-item-zoom-close"
                anchors.right: parent.right
                icon: KxIcons.close
                label: "Đóng"
                size: 36
                iconSize: 18
                action: () => root.close()
            }
        }
        Image {
            id: picture

            objectName: "shop-item-zoom-image"
            visible: root.imageUrl !== null && status !== Image.Error
            width: parent.width
            height: visible ? Math.min(parent.width, 320) : 0
            source: root.imageUrl ?? ""
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            Accessible.role: Accessible.Graphic
            Accessible.name: root.title
        }
        KxText {
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            textStyle: KxTextStyles.sectionTitle
            color: KxTheme.gold
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }
}
