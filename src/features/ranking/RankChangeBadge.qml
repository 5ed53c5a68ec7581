import QtQuick
import Tavirelo

// The trend mark of a ranked title: a green up-arrow and "+3", a red down-arrow and "-3", a grey "–" for an
// unchanged rank, a gold "MỚI" for a title new on the board; nothing without a known change.
Row {
    id: root

    required property var item
    // The font size of its text: 11 in rows, 13 on the large cards.
    property real size: 11

    readonly property string trend: RankingRules.trend(item)
    readonly property color tone: trend === "up" ? "#ff4ade80" : trend === "down" ? "#ffff5a4e"
                                : trend === "isNew" ? "#ffe9c04f" : "#ff7f8a82"

    objectName: "rank-change"
    visible: trend !== "unknown"
    spacing: 1

    KxText {
        visible: root.trend === "up" || root.trend === "down"
        anchors.verticalCenter: parent.verticalCenter
        text: root.trend === "up" ? "▴" : "▾"
        font.pixelSize: root.size + 6
        font.weight: Font.Bold
        lineHeight: 1.1
        color: root.tone
    }
    KxText {
        objectName: "rank-change-text"
        anchors.verticalCenter: parent.verticalCenter
        text: root.trend === "up" ? "+" + root.item.rankChange
            : root.trend === "down" ? String(root.item.rankChange)
            : root.trend === "same" ? "–"
            : root.trend === "isNew" ? "MỚI" : ""
        font.pixelSize: root.size
        font.weight: Font.Bold
        lineHeight: 1.1
        color: root.tone
    }
}
