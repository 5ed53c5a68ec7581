import QtQuick
import Tavirelo

// The heading of a group of episodes: a short gold bar and the title on one line.
Item {
    id: root

    property string title
    property real fontSize: 16

    implicitWidth: 11 + label.implicitWidth
    implicitHeight: Math.max(bar.height, label.implicitHeight)

    Rectangle {
        id: bar

        anchors.verticalCenter: parent.verticalCenter
        width: 3
        height: 1.1 * root.fontSize
        radius: 2
        color: KxTheme.gold
    }
    Text {
        id: label

        x: 11
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, root.width - x)
        text: root.title
        textFormat: Text.PlainText
        wrapMode: Text.NoWrap
        maximumLineCount: 1
        elide: Text.ElideRight
        font.family: "BeVietnamPro"
        font.pixelSize: root.fontSize
        font.weight: Font.Bold
        lineHeightMode: Text.FixedHeight
        lineHeight: 1.3 * root.fontSize
        color: KxTheme.textPrimary
        Accessible.ignored: true
    }

    Accessible.role: Accessible.Heading
    Accessible.name: title
}
