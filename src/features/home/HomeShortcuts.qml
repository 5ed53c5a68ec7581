import QtQuick
import Tavirelo

// The phone home's shortcut tiles: genres, schedule, ranking and, with the shop, the treasure house.
Row {
    id: root

    property var push: null

    readonly property bool shop: shopWatch.hasValue && shopWatch.value
    readonly property var tiles: {
        const list = [{ label: "Thể loại", location: "/the-loai", icon: KxIcons.grid },
                      { label: "Lịch chiếu", location: "/lich-chieu", icon: KxIcons.calendar },
                      { label: "Xếp hạng", location: "/bang-xep-hang", icon: KxIcons.chart }]
        if (shop)
            list.push({ label: "Zu Rad Eva", location: "/tu-bao-cac", icon: KxIcons.gem })
        return list
    }

    objectName: "home-shortcuts"
    spacing: 8

    Watch { id: shopWatch; provider: "homeShopEnabledProvider" }

    Repeater {
        model: root.tiles
        delegate: KxTvFocusable {
            required property var modelData

            objectName: "home-shortcut-" + modelData.location
            width: (root.width - (root.tiles.length - 1) * 8) / root.tiles.length
            height: 68
            padding: 0
            radius: 14
            focusScale: 1
            semanticLabel: modelData.label
            action: () => root.push(modelData.location)

            background: Rectangle {
                radius: 14
                color: KxTheme.surface
                border.color: KxTheme.borderSoft
            }
            contentItem: Column {
                topPadding: 12
                spacing: 6

                KxIcon { anchors.horizontalCenter: parent.horizontalCenter; svg: modelData.icon; size: 22; color: KxTheme.gold }
                KxText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: parent.width - 8
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData.label
                    textStyle: KxTextStyles.itemMeta
                    color: KxTheme.textSoft
                    elide: Text.ElideRight
                }
            }
        }
    }
}
