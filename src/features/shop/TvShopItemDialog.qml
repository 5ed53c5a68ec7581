import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Tavirelo

// One shop item on TV: its picture (or its title in gold), title, subtitle, description, details, the note
// of why it cannot be bought, and the buttons: the primary action when given (focused first, closes with
// true), then "Đóng". Back, Escape or a tap outside closes it like "Đóng"; focus cannot leave it.
T.Popup {
    id: root

    property var imageUrl: null
    property string title
    property string subtitle
    property string description
    property var details: []
    property string note
    property string primaryLabel
    // True once the primary button closed it.
    property bool result: false

    readonly property string shownDescription: description.trim()

    objectName: "tv-shop-dialog"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    dim: true
    focus: true
    padding: 32
    width: Math.min(900, parent ? parent.width - 48 : 900)
    height: Math.min(row.implicitHeight + topPadding + bottomPadding, parent ? parent.height - 48 : 600)
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    onClosed: destroy()
    T.Overlay.modal: Rectangle { color: KxTheme.scrimTv }

    background: Rectangle {
        radius: 24
        color: KxTheme.surface
        border.width: 1
        border.color: KxTheme.border
    }

    contentItem: KxFocusKeeper {
        interval: 400
        Keys.onBackPressed: root.close()

        Flickable {
            anchors.fill: parent
            contentHeight: row.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Row {
                id: row

                width: parent.width
                spacing: 32

                Rectangle {
                    width: 280
                    height: 280
                    radius: 16
                    color: KxTheme.surfaceLow

                    ShopPicture {
                        anchors.fill: parent
                        anchors.margins: 8
                        imageUrl: root.imageUrl
                        title: root.title
                        titleSize: 24
                        decodeWidth: 600
                    }
                }
                Column {
                    width: row.width - 280 - row.spacing
                    spacing: 14

                    KxText {
                        objectName: "tv-shop-dialog-title"
                        width: parent.width
                        text: root.title
                        textStyle: KxTextStyle { size: 30; weight: 800; color: "#ffe9c04f" }
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    KxText {
                        width: parent.width
                        visible: root.subtitle !== ""
                        text: root.subtitle
                        textStyle: KxTextStyle { size: 18; color: "#ffa4aea7" }
                        wrapMode: Text.Wrap
                    }
                    KxText {
                        width: parent.width
                        visible: root.shownDescription !== ""
                        text: root.shownDescription
                        textStyle: KxTextStyle { size: 18; lineHeight: 1.4; color: "#ffb8c1ba" }
                        wrapMode: Text.Wrap
                    }
                    Repeater {
                        model: root.details

                        Item {
                            required property var modelData

                            width: parent.width
                            implicitHeight: Math.max(label.implicitHeight, value.implicitHeight)

                            KxText {
                                id: label

                                text: parent.modelData.label
                                textStyle: KxTextStyle { size: 18; color: "#ffa4aea7" }
                            }
                            KxText {
                                id: value

                                anchors.right: parent.right
                                width: parent.width - label.implicitWidth - 16
                                text: parent.modelData.value
                                textStyle: KxTextStyle { size: 18; weight: 700 }
                                horizontalAlignment: Text.AlignRight
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                    KxText {
                        objectName: "tv-shop-dialog-note"
                        width: parent.width
                        visible: root.note !== ""
                        text: root.note
                        textStyle: KxTextStyle { size: 18; weight: 600; color: "#ffff8a65" }
                        wrapMode: Text.Wrap
                    }
                    Row {
                        spacing: 16

                        KxTvButton {
                            objectName: "tv-shop-dialog-primary"
                            visible: root.primaryLabel !== ""
                            label: root.primaryLabel
                            autofocus: root.primaryLabel !== ""
                            action: root.primaryLabel !== "" ? () => { root.result = true; root.close() } : null
                        }
                        KxTvButton {
                            objectName: "tv-shop-dialog-close"
                            label: "Đóng"
                            autofocus: root.primaryLabel === ""
                            action: () => root.close()
                        }
                    }
                }
            }
        }
    }
}
