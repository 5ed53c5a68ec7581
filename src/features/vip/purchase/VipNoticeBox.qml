import QtQuick
import Tavirelo

// A notice: an icon beside a bold title and a body, in a rounded box of its own colours.
Rectangle {
    id: root

    property string icon
    property color iconColor: KxTheme.gold
    property string title
    property string body
    property color background: KxTheme.surface
    property color borderColor: KxTheme.borderSoft
    property color bodyColor: KxTheme.textMuted
    property bool alignTop: false

    implicitHeight: Math.max(texts.implicitHeight, 24) + 28
    radius: 14
    color: background
    border.width: 1
    border.color: borderColor

    KxIcon {
        id: mark
        x: 14
        y: root.alignTop ? 14 : (root.height - height) / 2
        svg: root.icon
        size: 24
        color: root.iconColor
    }
    Column {
        id: texts
        anchors.left: mark.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 14
        y: root.alignTop ? 14 : (root.height - height) / 2
        spacing: 4

        VipText {
            width: parent.width
            wrapMode: Text.Wrap
            weight: Font.Bold
            size: 14
            text: root.title
        }
        VipText {
            width: parent.width
            wrapMode: Text.Wrap
            size: 12
            lineHeightFactor: 1.5
            color: root.bodyColor
            text: root.body
            visible: text !== ""
        }
    }
}
