import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Tavirelo

// A shop item enlarged in a modal dialog: its picture in a square the user can pinch, scroll to zoom and
// drag (or only its title when it has none or the picture fails), the title, the subtitle, the description,
// the details as label and value rows, and "Đóng". Closes on "Đóng", Escape, Back or a tap outside.
T.Popup {
    id: root

    property var imageUrl: null
    property string title
    property string subtitle
    property string description
    // [{label, value}]
    property var details: []

    // The window's shorter side less 64, within 220..480.
    readonly property real side: Math.max(220, Math.min(480, Math.min(parent ? parent.width : 0, parent ? parent.height : 0) - 64))
    readonly property string shownDescription: description.trim()

    objectName: "shop-item-zoom"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    dim: true
    focus: true
    padding: 20
    width: side + 40
    height: Math.min(column.implicitHeight + topPadding + bottomPadding, parent ? parent.height - 48 : 600)
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    onClosed: destroy()
    T.Overlay.modal: Rectangle { color: KxTheme.scrimSheet }

    background: Rectangle {
        radius: KxTheme.dialogRadius
        color: KxTheme.surface
        border.width: 1
        border.color: KxTheme.goldBorder
    }

    contentItem: Flickable {
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Keys.onBackPressed: root.close()

        Column {
            id: column

            width: parent.width
            spacing: 14

            Rectangle {
                id: viewer

                objectName: "shop-item-zoom-viewer"
                width: root.side
                height: root.side
                radius: 12
                color: KxTheme.surfaceLow
                clip: true

                ShopPicture {
                    id: picture

                    objectName: "shop-item-zoom-image"
                    width: parent.width
                    height: parent.height
                    imageUrl: root.imageUrl
                    title: root.title
                    titleSize: 22
                    decodeWidth: 900
                    transformOrigin: Item.Center

                    PinchHandler {
                        minimumScale: 1
                        maximumScale: 4
                    }
                    WheelHandler {
                        property: "scale"
                        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
                        onWheel: picture.scale = Math.max(1, Math.min(4, picture.scale))
                    }
                    DragHandler { enabled: picture.scale > 1 }
                }
            }
            KxText {
                objectName: "shop-item-zoom-title"
                width: parent.width
                text: root.title
                textStyle: KxTextStyle { size: 22; weight: 800; color: "#ffe9c04f" }
                wrapMode: Text.Wrap
            }
            KxText {
                objectName: "shop-item-zoom-subtitle"
                width: parent.width
                visible: root.subtitle !== ""
                text: root.subtitle
                textStyle: KxTextStyles.body
                wrapMode: Text.Wrap
            }
            KxText {
                objectName: "shop-item-zoom-description"
                width: parent.width
                visible: root.shownDescription !== ""
                text: root.shownDescription
                textStyle: KxTextStyles.synopsis
                wrapMode: Text.Wrap
            }
            Repeater {
                model: root.details

                Item {
                    required property var modelData

                    objectName: "shop-item-zoom-detail"
                    width: column.width
                    implicitHeight: Math.max(label.implicitHeight, value.implicitHeight)

                    KxText {
                        id: label

                        text: parent.modelData.label
                        textStyle: KxTextStyles.body
                    }
                    KxText {
                        id: value

                        anchors.right: parent.right
                        width: parent.width - label.implicitWidth - 12
                        text: parent.modelData.value
                        textStyle: KxTextStyle { size: 14; weight: 700 }
                        horizontalAlignment: Text.AlignRight
                        wrapMode: Text.Wrap
                    }
                }
            }
            KxOutlineButton {
                objectName: "shop-item-zoom-close"
                width: parent.width
                fullWidth: true
                label: "Đóng"
                action: () => root.close()
            }
        }
    }
}
