import QtQuick
import Qt5Compat.GraphicalEffects
import Tavirelo

// A short text on a translucent gold pill, centred in the space it is given and scaled down (never up) to
// fit it: the clock shown in the seek bar's hilt. White bold text with a soft dark shadow; every digit takes
// the width of the widest one (tabular figures), so a running clock does not shift.
Item {
    id: root

    property string text
    property KxTextStyle textStyle: null
    readonly property real fontSize: textStyle ? textStyle.size : 12
    readonly property real digitWidth: Math.max(...[..."0123456789"].map(digit => metrics.advanceWidth(digit)))

    implicitWidth: pill.width
    implicitHeight: pill.height

    FontMetrics {
        id: metrics
        font.family: "BeVietnamPro"
        font.pixelSize: root.fontSize
        font.weight: Font.Bold
    }

    Rectangle {
        id: pill

        objectName: "kiem-hilt-label"
        anchors.centerIn: parent
        width: characters.implicitWidth + 0.8 * root.fontSize
        height: characters.implicitHeight + 2
        radius: height / 2
        color: "#73e9c04f"
        scale: Math.min(1, root.width / width, root.height / height)

        Row {
            id: characters

            anchors.centerIn: parent
            layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
            layer.effect: DropShadow {
                radius: 2
                samples: 5
                color: "#cc000000"
            }

            Repeater {
                model: [...root.text]

                Text {
                    required property string modelData

                    width: modelData >= "0" && modelData <= "9" ? root.digitWidth : implicitWidth
                    text: modelData
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    font: metrics.font
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 1.1 * root.fontSize
                    color: "white"
                    Accessible.ignored: true
                }
            }
        }

        Accessible.role: Accessible.StaticText
        Accessible.name: root.text
    }
}
