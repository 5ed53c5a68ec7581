import QtQuick
import Tavirelo

// A selectable chip of a filter row ("Tất cả", "Hành động"...): on phone a bordered pill that turns gold
// when selected, on desktop and TV a raised pill that turns light. As wide as its label.
KxTvFocusable {
    id: root

    property string label
    property bool selected: false
    // "phone", "desktop" or "tv".
    property string layout: "desktop"

    readonly property var metrics: layout === "tv" ? { height: 44, paddingX: 18, radius: 12, fontSize: 15, ring: 4, gap: 3 }
                                 : layout === "phone" ? { height: 36, paddingX: 14, radius: 18, fontSize: 13, ring: 2, gap: 1 }
                                 : { height: 34, paddingX: 14, radius: 17, fontSize: 13, ring: 2, gap: 1 }
    readonly property bool phone: layout === "phone"

    padding: 0
    radius: metrics.radius
    focusScale: 1
    ringWidth: metrics.ring
    ringGap: metrics.gap
    showRing: true
    semanticLabel: label
    Accessible.selectable: true
    Accessible.selected: selected

    contentItem: Rectangle {
        objectName: "kx-chip-body"
        implicitWidth: text.implicitWidth + 2 * root.metrics.paddingX
        implicitHeight: root.metrics.height
        radius: root.metrics.radius
        color: root.phone ? (root.selected ? KxTheme.gold : KxTheme.surface)
                          : (root.selected ? KxTheme.textPrimary : KxTheme.surfaceHigh)
        border.width: root.phone ? 1 : 0
        border.color: root.selected ? KxTheme.gold : KxTheme.border
        Behavior on color { ColorAnimation { duration: 120 } }
        Behavior on border.color { ColorAnimation { duration: 120 } }

        Text {
            id: text

            objectName: "kx-chip-label"
            anchors.centerIn: parent
            text: root.label
            textFormat: Text.PlainText
            wrapMode: Text.NoWrap
            font.family: "BeVietnamPro"
            font.pixelSize: root.metrics.fontSize
            font.weight: Font.DemiBold
            color: root.phone ? (root.selected ? KxTheme.textOnGold : KxTheme.textSoft)
                              : (root.selected ? KxTheme.background : KxTheme.textSoft)
            Behavior on color { ColorAnimation { duration: 120 } }
            Accessible.ignored: true
        }
    }
}
