import QtQuick
import Tavirelo

// A round 15-second skip of the audio bar: the arrow with "15" over it.
StoryTap {
    id: root

    property string svg

    implicitWidth: 44
    implicitHeight: 44
    radius: 22
    background: Rectangle {
        radius: 22
        color: KxTheme.surfaceHigh
    }
    contentItem: Item {
        KxIcon {
            anchors.centerIn: parent
            svg: root.svg
            size: 26
            color: KxTheme.textPrimary
        }
        Text {
            anchors.centerIn: parent
            text: "15"
            color: KxTheme.textPrimary
            font.family: "BeVietnamPro"
            font.pixelSize: 9
            font.weight: 700
        }
    }
}
