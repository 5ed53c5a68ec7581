import QtQuick
import Qt5Compat.GraphicalEffects
import Tavirelo

// The cultivation badge over the video: the figure filling with the current minute of playing time, the
// counter under it, and at each completed minute a gold flash with a "+1 tu vi" pill that rises 14 px and
// fades out above the box's top right corner. `bar` is the count (TuLuyenBar); the compact form, 84 px wide
// with a 60 px figure, serves the in-page player. The pill and the glow spill outside the badge's box: the
// host must not clip them. It takes no pointer input, and is read as one element.
Item {
    id: root

    property TuLuyenBar bar: null
    property bool compact: false

    readonly property bool flashing: bar !== null && bar.flashing
    readonly property real flashT: bar !== null ? bar.flashT : 0
    readonly property real glow: bar !== null ? bar.glow : 0
    readonly property bool hasPoints: bar !== null && bar.points > 0
    readonly property string counterText: bar !== null ? bar.counterText : ""
    readonly property real padding: 12

    objectName: "tu-luyen-badge"
    implicitWidth: compact ? 84 : 100
    implicitHeight: box.height

    Accessible.role: Accessible.Indicator
    Accessible.name: "Đang tu luyện"
    Accessible.description: counterText

    RectangularGlow {
        objectName: "tu-luyen-glow"
        anchors.fill: box
        anchors.margins: -1
        visible: root.flashing
        glowRadius: 10
        cornerRadius: box.radius + 1 + glowRadius
        color: KxTheme.gold
        opacity: 0.28 * root.glow
    }

    Rectangle {
        id: box

        objectName: "tu-luyen-box"
        width: root.width
        height: column.implicitHeight + 2 * 8
        radius: 14
        color: Qt.rgba(KxTheme.background.r, KxTheme.background.g, KxTheme.background.b, 0.72)
        border.width: 1
        border.color: root.flashing ? Qt.rgba(KxTheme.gold.r, KxTheme.gold.g, KxTheme.gold.b, 0.45 + 0.45 * root.glow)
                                    : KxTheme.border

        Column {
            id: column

            y: 8
            x: root.padding
            width: root.width - 2 * root.padding
            spacing: 2

            NguoiTuLuyen {
                objectName: "nguoi-tu-luyen"
                anchors.horizontalCenter: parent.horizontalCenter
                size: root.compact ? 60 : 76
                progress: root.bar !== null ? root.bar.fraction : 0
                glow: root.glow
                playing: root.bar !== null && root.bar.playing
            }
            Text {
                objectName: "tu-luyen-counter"
                width: parent.width
                text: root.counterText
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                maximumLineCount: 1
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 6
                font.family: "BeVietnamPro"
                font.pixelSize: 11
                font.weight: root.hasPoints ? Font.DemiBold : Font.Medium
                color: root.hasPoints ? KxTheme.gold : KxTheme.textMuted
                Accessible.ignored: true
            }
        }
    }

    Rectangle {
        objectName: "tu-luyen-pill"
        visible: root.flashing
        anchors.right: box.right
        anchors.rightMargin: 6
        y: -6 - 14 * root.flashT
        opacity: 1 - root.flashT
        width: pillText.implicitWidth + 12
        height: pillText.implicitHeight + 4
        radius: height / 2
        color: KxTheme.goldContainer
        border.width: 1
        border.color: KxTheme.gold

        Text {
            id: pillText

            objectName: "tu-luyen-pill-text"
            anchors.centerIn: parent
            text: "+" + (root.bar !== null ? root.bar.lastGain : 1) + " tu vi"
            textFormat: Text.PlainText
            font.family: "BeVietnamPro"
            font.pixelSize: 11
            font.weight: Font.Bold
            color: KxTheme.gold
            Accessible.ignored: true
        }
    }
}
