import QtQuick
import Tavirelo

// The chip of a phone row: green on dark green when the episode is up, grey on the card colour otherwise.
Rectangle {
    property string text
    property bool positive: false

    objectName: "schedule-badge"
    implicitWidth: label.implicitWidth + 14
    implicitHeight: label.implicitHeight + 6
    radius: 6
    color: positive ? KxTheme.greenFill : KxTheme.surfaceHigh

    KxText {
        id: label

        anchors.centerIn: parent
        text: parent.text
        textStyle: KxTextStyles.itemMeta
        font.weight: Font.Bold
        font.pixelSize: 11
        color: parent.positive ? KxTheme.greenText : KxTheme.textMuted
    }
}
