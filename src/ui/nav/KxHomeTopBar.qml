import QtQuick
import Tavirelo

// The home page's top bar: the word mark, search and the notifications bell with its unread dot.
Rectangle {
    id: root

    property var searchAction: null
    property var notificationsAction: null
    property int unreadCount: 0

    implicitHeight: 72
    color: KxTheme.background
    Behavior on color { ColorAnimation { duration: 200 } }

    KxLogo {
        anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter; verticalCenterOffset: 4 }
        size: 22
    }

    Row {
        anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter; verticalCenterOffset: 4 }
        spacing: 4

        KxIconButton {
            objectName: "kx-home-search"
            icon: KxIcons.search
            label: "Tìm kiếm"
            size: 44
            iconSize: 22
            color: KxTheme.textPrimary
            action: root.searchAction
        }
        KxIconButton {
            objectName: "kx-home-bell"
            icon: KxIcons.bell
            label: root.unreadCount < 1 ? "Thông báo" : "Thông báo, " + root.unreadCount + " chưa đọc"
            size: 44
            iconSize: 22
            color: KxTheme.textPrimary
            dot: root.unreadCount > 0
            action: root.notificationsAction
        }
    }
}
