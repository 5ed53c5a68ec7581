import QtQuick
import Tavirelo

// A key of the desktop gallery's key hints, drawn as a small key cap.
Rectangle {
    property alias text: label.text

    width: Math.max(22, label.implicitWidth + 12)
    height: 22
    radius: 5
    color: KxTheme.surfaceHigh
    border.color: Qt.rgba(1, 1, 1, 0.16)

    KxText {
        id: label

        anchors.centerIn: parent
        textStyle: KxTextStyles.itemMeta
        font.weight: Font.Bold
        color: KxTheme.textPrimary
    }
}
