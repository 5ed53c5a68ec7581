import QtQuick
import Qt5Compat.GraphicalEffects
import Tavirelo

// A short text on a translucent gold pill, centred in the space it is given and scaled down (never up) to
// fit it: the clock shown in the seek bar's hilt. White bold text with a soft dark shadow.
Item {
    id: root

    property string text
    property KxTextStyle textStyle: null
    readonly property real fontSize: textStyle ? textStyle.size : 12

    implicitWidth: pill.width
    implicitHeight: pill.height

    Rectangle {
        id: pill

        objectName: "kiem-hilt-label"
        anchors.centerIn: parent
        width: label.implicitWidth + 0.8 * root.fontSize
        height: label.implicitHeight + 2
        radius: height / 2
        color: "#73e9c04f"
        scale: Math.min(1, root.width / width, root.height / height)

        Text {
            id: label

            anchors.centerIn: parent
            text: root.text
            textFormat: Text.PlainText
            wrapMode: Text.NoWrap
            font.family: "BeVietnamPro"
            font.pixelSize: root.fontSize
            font.weight: Font.Bold
            lineHeightMode: Text.FixedHeight
            lineHeight: 1.1 * root.fontSize
            color: "white"
            layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
            layer.effect: DropShadow {
                radius: 2
                samples: 5
                color: "#cc000000"
            }
        }
    }
}
