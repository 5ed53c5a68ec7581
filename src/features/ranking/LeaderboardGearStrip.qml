import QtQuick
import Tavirelo

// The magic treasures of a leaderboard entry, in the list's order: each picture at `size` (its title in gold
// when it has no picture or the picture fails), with its title as tooltip; a tap shows it enlarged unless
// the strip is not `zoomable` (the TV rows), where the pictures take no focus either.
Flow {
    id: root

    required property var items
    property string apiBase
    property real size: 28
    property bool zoomable: true

    objectName: "leaderboard-gear-strip"
    spacing: 6

    Repeater {
        model: root.items

        KxTvFocusable {
            id: gear

            required property var modelData

            readonly property var imageUrl: ShopImages.url(modelData.image, root.apiBase)
            readonly property bool pictureShown: imageUrl !== null && picture.status !== Image.Error

            objectName: "leaderboard-gear-" + modelData.id
            padding: 0
            radius: 6
            ringWidth: 2
            ringGap: 0
            semanticLabel: modelData.title
            focusPolicy: root.zoomable ? Qt.TabFocus : Qt.NoFocus
            action: root.zoomable ? () => ShopDialogs.showShopItemZoom(gear, gear.imageUrl, gear.modelData.title) : null

            contentItem: Item {
                implicitWidth: gear.pictureShown ? root.size : label.implicitWidth
                implicitHeight: root.size

                Image {
                    id: picture

                    anchors.fill: parent
                    visible: gear.pictureShown
                    source: gear.imageUrl ?? ""
                    sourceSize: Qt.size(root.size * 2, root.size * 2)
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                    Accessible.ignored: true
                }
                KxText {
                    id: label

                    visible: !gear.pictureShown
                    anchors.verticalCenter: parent.verticalCenter
                    text: gear.modelData.title
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    color: KxTheme.gold
                    maximumLineCount: 1
                    Accessible.ignored: true
                }
            }

            HoverHandler { id: hover }
            KxToolTip {
                text: gear.modelData.title
                visible: hover.hovered
            }
        }
    }
}
