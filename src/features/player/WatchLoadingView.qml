import QtQuick
import Tavirelo

// The watch page while an episode opens: a gold spinner and its text on black, and the way back.
Rectangle {
    id: root

    signal back()

    color: "black"

    Column {
        anchors.centerIn: parent
        spacing: 14

        KxSpinner {
            objectName: "watch-loading-spinner"
            anchors.horizontalCenter: parent.horizontalCenter
            size: 28
            color: KxTheme.gold
            semanticLabel: "Đang mở phim…"
        }
        Text {
            objectName: "watch-loading-text"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Đang mở phim…"
            textFormat: Text.PlainText
            font.family: "BeVietnamPro"
            font.pixelSize: 14
            font.weight: Font.Medium
            color: KxTheme.textMuted
            Accessible.ignored: true
        }
    }
    WatchBackButton {
        onTapped: root.back()
    }
}
