import QtQuick
import Tavirelo

// A small label on one line ("HOT", "Tập 12", "4K"): the tone's fill, text colour and weight, the size's
// font size, padding and radius. Given less width than it needs, the text ends with an ellipsis.
Rectangle {
    id: root

    property string text
    property var tone: KxBadgeTone.scrim
    property var size: KxBadgeSize.tag

    implicitWidth: label.implicitWidth + 2 * size.paddingX
    implicitHeight: label.implicitHeight + 2 * size.paddingY
    radius: size.radius
    color: tone.fill
    border.width: tone.border !== undefined ? 1 : 0
    border.color: tone.border !== undefined ? tone.border : "transparent"

    Text {
        id: label

        objectName: "kx-badge-text"
        x: root.size.paddingX
        y: root.size.paddingY
        width: Math.max(0, root.width - 2 * root.size.paddingX)
        text: root.text
        textFormat: Text.PlainText
        wrapMode: Text.NoWrap
        maximumLineCount: 1
        elide: Text.ElideRight
        font.family: "BeVietnamPro"
        font.pixelSize: root.size.fontSize
        font.weight: root.tone.weight
        lineHeightMode: Text.FixedHeight
        lineHeight: 1.25 * root.size.fontSize
        color: root.tone.text
    }

    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
