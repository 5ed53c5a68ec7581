import QtQuick
import Tavirelo

// The spirit pet of a leaderboard entry: its title in gold on a small dark gold chip, cut to one line.
Rectangle {
    id: root

    required property var pet
    property real maxWidth: 140

    objectName: "leaderboard-pet-chip"
    implicitWidth: Math.min(maxWidth, label.implicitWidth + 12)
    implicitHeight: label.implicitHeight + 4
    radius: 6
    color: KxTheme.goldFill

    KxText {
        id: label

        anchors.centerIn: parent
        width: Math.min(implicitWidth, root.maxWidth - 12)
        text: root.pet.title
        textFormat: Text.PlainText
        font.pixelSize: 11
        color: KxTheme.gold
        elide: Text.ElideRight
        maximumLineCount: 1
        Accessible.ignored: true
    }
}
