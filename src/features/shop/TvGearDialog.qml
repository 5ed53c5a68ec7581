import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Tavirelo

// The gear of a leaderboard entry on TV: one focusable tile per piece (picture over title), which opens the
// piece in the TV item dialog, then "Đóng". The first tile has focus first, "Đóng" when there is none.
T.Popup {
    id: root

    property string apiBase
    // [{id, title, image}]
    property var gear: []
    property string ownerName

    objectName: "tv-shop-gear-dialog"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    dim: true
    focus: true
    padding: 32
    width: Math.min(900, parent ? parent.width - 48 : 900)
    height: Math.min(column.implicitHeight + topPadding + bottomPadding, parent ? parent.height - 48 : 600)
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
            contentHeight: column.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: column

                width: parent.width
                spacing: 20

                KxText {
                    width: parent.width
                    text: "Pháp bảo của " + root.ownerName
                    textStyle: KxTextStyle { size: 28; weight: 800 }
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Flow {
                    width: parent.width
                    spacing: 16

                    Repeater {
                        model: root.gear

                        KxTvFocusable {
                            id: tile

                            required property var modelData
                            required property int index
                            readonly property var imageUrl: ShopImages.url(modelData.image, root.apiBase)

                            objectName: "tv-shop-gear-" + modelData.id
                            width: 150
                            padding: 0
                            focusScale: 1.05
                            autofocus: index === 0
                            semanticLabel: modelData.title
                            action: () => ShopDialogs.showTvShopItemDialog(root, tile.imageUrl, tile.modelData.title)

                            contentItem: Rectangle {
                                implicitHeight: tileColumn.implicitHeight + 20
                                radius: 14
                                color: tile.focused ? KxTheme.surfaceHigh : KxTheme.surfaceLow

                                Column {
                                    id: tileColumn

                                    x: 10
                                    y: 10
                                    width: parent.width - 20
                                    spacing: 8

                                    KxNetworkImage {
                                        width: parent.width
                                        height: 100
                                        source: tile.imageUrl ?? ""
                                        fillMode: Image.PreserveAspectFit
                                        displayWidth: 200
                                    }
                                    KxText {
                                        width: parent.width
                                        text: tile.modelData.title
                                        textStyle: KxTextStyle { size: 16; weight: 700; color: "#ffe9c04f" }
                                        horizontalAlignment: Text.AlignHCenter
                                        wrapMode: Text.Wrap
                                        maximumLineCount: 2
                                        elide: Text.ElideRight
                                    }
                                }
                            }
                        }
                    }
                }
                KxTvButton {
                    objectName: "tv-shop-gear-close"
                    label: "Đóng"
                    autofocus: root.gear.length === 0
                    action: () => root.close()
                }
            }
        }
    }
}
