import QtQuick
import Tavirelo

// The desktop frame: the sidebar, then the page. Ctrl+K or Meta+K moves the focus to the sidebar's search
// field while this shell is on screen (a full-window page above it keeps the keys for itself).
Rectangle {
    id: root

    property int selectedIndex: -1
    property var destinations: []
    property Item content: null
    property Component footer: null
    readonly property alias sidebar: sidebar

    signal itemSelected(int index)
    signal searched(string text)

    color: KxTheme.background

    KxSearchShortcut {
        enabled: root.visible
        onActivated: sidebar.searchField.input.forceActiveFocus(Qt.ShortcutFocusReason)
    }

    FocusScope {
        id: sidebarGroup
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
        width: sidebar.width

        KxDesktopSidebar {
            id: sidebar
            objectName: "kx-desktop-sidebar"
            height: parent.height
            selectedIndex: root.selectedIndex
            destinations: root.destinations
            footer: root.footer
            onItemSelected: index => root.itemSelected(index)
            onSearched: text => root.searched(text)
        }
    }

    FocusScope {
        anchors { left: sidebarGroup.right; right: parent.right; top: parent.top; bottom: parent.bottom }

        KxContentSlot {
            anchors.fill: parent
            content: root.content
        }
    }
}
