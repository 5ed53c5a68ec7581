import QtQuick
import Tavirelo

// Below the list: a bordered box that opens the choice of which notifications arrive.
Rectangle {
    id: root

    required property Item page

    function openPrefs() {
        page.showPrefs(root, false)
    }

    objectName: "notifications-prefs-link"
    implicitHeight: label.implicitHeight + 24
    radius: 12
    color: KxTheme.transparent
    border.color: KxTheme.border
    border.width: 1

    Accessible.role: Accessible.Button
    Accessible.name: label.text
    Accessible.onPressAction: root.openPrefs()

    TapHandler { onTapped: root.openPrefs() }
    HoverHandler { cursorShape: Qt.PointingHandCursor }

    KxText {
        id: label

        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 14 }
        text: "Chọn nhận thông báo: tập mới phim yêu thích, nhắc lịch chiếu, trả lời bình luận, VIP sắp hết hạn"
        textStyle: KxTextStyles.body
        wrapMode: Text.Wrap
        Accessible.ignored: true
    }
}
