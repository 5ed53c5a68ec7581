import QtQuick

// The gold ring around focused content. Place it inside the content: its outer edge lies gap plus
// ringWidth outside the content's bounds, and its inner edge keeps exactly `gap` from the content's
// corners. It ignores the pointer and clips nothing.
Rectangle {
    property real contentRadius: 14
    property real ringWidth: 4
    property real gap: 3

    objectName: "kx-focus-ring"
    anchors.fill: parent
    anchors.margins: -(gap + ringWidth)
    radius: contentRadius + gap + ringWidth
    color: "transparent"
    border.width: ringWidth
    border.color: KxTheme.gold
    z: 1
}
