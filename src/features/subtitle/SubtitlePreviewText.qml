import QtQuick
import Tavirelo

// One sample line, "Ta nhất định sẽ quay lại đây!", at the size and place where the restyled subtitle
// track will draw it: bold, in the style's colour and font (the app font where the system lacks it), ringed
// by its outline or set in its box. Where the episode keeps its own subtitles the sample shows the default
// look under a note. It takes no input and has no accessible node.
Item {
    id: root

    property var style
    property bool canStyle: false
    property size screenSize

    readonly property var effective: SubtitleStyleKit.previewStyle(style, canStyle)
    readonly property var metrics: SubtitleStyleKit.previewMetrics(effective, screenSize.width, screenSize.height)
    readonly property bool boxed: metrics.boxOpacity > 0
    readonly property color textColor: SubtitleStyleKit.color(effective.color)
    readonly property string family: SubtitleStyleKit.previewFamily(effective.fontFamily)

    visible: effective.show
    Accessible.ignored: true

    Column {
        id: column

        objectName: "subtitle-preview-column"
        x: 24 + root.metrics.dx
        y: root.screenSize.height - (root.metrics.bottom - root.metrics.boxPad) - height
        width: Math.max(0, root.screenSize.width - 48)
        spacing: 6

        Text {
            objectName: "subtitle-preview-note"
            visible: !root.canStyle
            width: column.width
            text: "Phụ đề gốc của tập có thể khác mẫu"
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            font.family: "BeVietnamPro"
            font.pixelSize: 13
            color: Qt.rgba(1, 1, 1, 0.8)
            style: Text.Raised
            styleColor: Qt.rgba(0, 0, 0, 0.55)
        }

        Item {
            width: column.width
            height: sample.contentHeight + 2 * root.metrics.boxPad

            Rectangle {
                objectName: "subtitle-preview-box"
                visible: root.boxed
                anchors.centerIn: parent
                width: sample.contentWidth + 2 * root.metrics.boxPad
                height: parent.height
                color: Qt.rgba(0, 0, 0, root.metrics.boxOpacity)
            }

            Repeater {
                objectName: "subtitle-preview-shadows"
                model: root.boxed ? [] : SubtitleStyleKit.outlineShadows(root.effective.outlineColor, root.metrics.outlinePx)

                // A copy of the sample moved by one shadow's offset.
                Text {
                    required property var modelData
                    x: modelData.x
                    y: sample.y + modelData.y
                    width: sample.width
                    text: sample.text
                    textFormat: Text.PlainText
                    wrapMode: sample.wrapMode
                    horizontalAlignment: sample.horizontalAlignment
                    font: sample.font
                    color: modelData.color
                }
            }

            Text {
                id: sample

                objectName: "subtitle-preview-sample"
                y: root.metrics.boxPad
                width: column.width
                text: "Ta nhất định sẽ quay lại đây!"
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                font.family: root.family
                // Whole pixels: a font takes no fractional pixel size.
                font.pixelSize: Math.max(1, Math.round(root.metrics.fontPx))
                font.bold: true
                color: root.textColor
            }
        }
    }
}
