import QtQuick
import Tavirelo

// A gold spinner above a line of text, in the middle of the video: the episode opens, loads or gets a new link.
Column {
    id: root

    property string text

    spacing: 14

    Accessible.role: Accessible.StaticText
    Accessible.name: text

    KxSpinner {
        anchors.horizontalCenter: parent.horizontalCenter
        size: 36
        color: KxTheme.gold
    }
    PlayerText {
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.text
        size: 15
        Accessible.ignored: true
    }
}
