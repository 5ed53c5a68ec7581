import QtQuick
import Tavirelo

// What the player's network icon means: the three levels with their bars, labels and a line each.
Column {
    id: root

    property string title: "BIỂU TƯỢNG MẠNG KHI XEM"
    property var lines: ({
        green: "Mạng ≥ 1,5 lần mức phim cần, đệm trước ≥ 30 giây",
        orange: "Mạng sát mức cần, đệm 10–30 giây, hoặc vừa giật",
        red: "Mạng dưới mức cần hoặc đang dừng để tải"
    })
    property real iconSize: 14
    property real fontSize: 13

    spacing: 10

    KxText {
        text: root.title
        font.pixelSize: root.fontSize - 1
        font.weight: Font.Bold
        font.letterSpacing: 0.8
        color: KxTheme.textFaint
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Repeater {
        model: ["green", "orange", "red"]
        Row {
            required property string modelData
            width: root.width
            spacing: 8
            NetBarsIcon {
                level: modelData
                size: root.iconSize
                anchors.verticalCenter: label.verticalCenter
            }
            KxText {
                id: label
                text: NetQualityText.levelLabel(modelData)
                font.pixelSize: root.fontSize
                font.weight: Font.Bold
                color: NetLevelColors.of(modelData).accent
            }
            KxText {
                width: parent.width - x
                text: root.lines[modelData]
                wrapMode: Text.Wrap
                font.pixelSize: root.fontSize
                color: KxTheme.textMuted
            }
        }
    }
}
