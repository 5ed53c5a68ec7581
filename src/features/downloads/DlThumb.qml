import QtQuick
import Tavirelo

// A downloaded episode's 96 by 54 picture on a dark violet ground, with a veiled play mark when asked.
Rectangle {
    property string source
    property bool playMark: false

    width: 96
    height: 54
    radius: 8
    color: "#2a1f3d"
    clip: true

    KxNetworkImage {
        anchors.fill: parent
        visible: parent.source !== ""
        source: parent.source
        displayWidth: 96
    }
    Rectangle {
        anchors.fill: parent
        visible: parent.playMark
        color: "#4d000000"
        KxIcon {
            anchors.centerIn: parent
            svg: KxIcons.play
            size: 22
            color: KxTheme.textPrimary
        }
    }
}
