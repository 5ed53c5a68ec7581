import QtQuick
import Tavirelo

// A 20 px ring, gold with a 10 px dot when selected, grey otherwise.
Rectangle {
    property bool selected: false

    width: 20
    height: 20
    radius: 10
    color: "transparent"
    border.width: 2
    border.color: selected ? KxTheme.gold : KxTheme.textMuted

    Rectangle {
        anchors.centerIn: parent
        visible: parent.selected
        width: 10
        height: 10
        radius: 5
        color: KxTheme.gold
    }
}
