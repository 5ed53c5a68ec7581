import QtQuick
import Tavirelo

// The user's realm with its progress, the linh thạch and how tu vi grows: three cards on desktop, one on
// the phone.
Item {
    id: root

    required property var me
    property bool desktop: false

    readonly property real fraction: Math.max(0, Math.min(1, me.realm.percent / 100))
    readonly property string progressText: ShopRules.realmProgress(me.tuvi, me.realm)
    readonly property var grid: ShopRules.statusGrid(width)

    objectName: "shop-status"
    implicitHeight: desktop ? desktopFlow.implicitHeight : phoneCard.implicitHeight

    component Card: Rectangle {
        default property alias content: column.data

        implicitHeight: column.implicitHeight + 32
        radius: 14
        color: KxTheme.surface
        border.width: 1
        border.color: KxTheme.border

        Column {
            id: column

            x: 16
            y: 16
            width: parent.width - 32
            spacing: 8
        }
    }
    component Label: KxText {
        width: parent ? parent.width : 0
        textStyle: KxTextStyle { size: 13; weight: 500; color: "#ffa4aea7" }
        wrapMode: Text.Wrap
    }
    component Bar: KxProgressBar {
        width: parent ? parent.width : 0
        value: root.fraction
        barHeight: 6
        radius: 3
        fillColor: KxTheme.greenText
    }

    Flow {
        id: desktopFlow

        visible: root.desktop
        width: parent.width
        spacing: root.grid.gap

        Card {
            width: root.grid.tileWidth

            Label { text: "Cảnh giới" }
            KxText {
                objectName: "shop-realm"
                text: root.me.realm.name
                textStyle: KxTextStyle { size: 24; weight: 800; color: "#ffa9e59a" }
            }
            Bar {}
            Label { text: root.progressText }
        }
        Card {
            width: root.grid.tileWidth

            Label { text: "Linh thạch" }
            KxText {
                objectName: "shop-linhthach"
                text: KxFormat.thousands(root.me.linhthach)
                textStyle: KxTextStyle { size: 24; weight: 800; color: "#ffe9c04f" }
            }
            Label { text: "Mỗi tháng VIP được 22 linh thạch" }
        }
        Card {
            width: root.grid.tileWidth

            Label { text: "Cách tăng tu vi" }
            Label { text: "Xem một tập: +1"; color: KxTheme.textPrimary }
            Label { text: "Bình luận: +10"; color: KxTheme.textPrimary }
            Label { text: "Thích phim: +100"; color: KxTheme.textPrimary }
        }
    }

    Card {
        id: phoneCard

        visible: !root.desktop
        width: parent.width

        Item {
            width: parent.width
            height: Math.max(left.implicitHeight, right.implicitHeight)

            Column {
                id: left

                spacing: 2

                Label { text: "Cảnh giới"; width: implicitWidth }
                KxText {
                    text: root.me.realm.name
                    textStyle: KxTextStyle { size: 18; weight: 800; color: "#ffa9e59a" }
                }
            }
            Column {
                id: right

                anchors.right: parent.right
                spacing: 2

                Label { text: "Linh thạch"; width: implicitWidth; anchors.right: parent.right }
                KxText {
                    anchors.right: parent.right
                    text: KxFormat.thousands(root.me.linhthach)
                    textStyle: KxTextStyle { size: 18; weight: 800; color: "#ffe9c04f" }
                }
            }
        }
        Bar {}
        Label { text: root.progressText }
        Label {
            text: "Xem tập +1 · bình luận +10 · thích phim +100 tu vi · mỗi tháng VIP +22 linh thạch"
            font.pixelSize: 11
        }
    }
}
