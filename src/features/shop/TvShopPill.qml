import QtQuick
import Tavirelo

// A label pill of the TV shop's cards: 34 high, a 1-wide border, the bold label on one line.
Rectangle {
    property string label
    property color textColor: KxTheme.textPrimary

    implicitWidth: pillText.implicitWidth + 28
    implicitHeight: 34
    radius: 9
    border.width: 1

    KxText {
        id: pillText

        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 16)
        text: parent.label
        textStyle: KxTextStyle { size: 15; weight: 700 }
        color: parent.textColor
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
