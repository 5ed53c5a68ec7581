import QtQuick
import Tavirelo

// The phone frame: the page, and the bottom bar below it when asked.
Rectangle {
    id: root

    property int selectedIndex: -1
    property var destinations: []
    property Item content: null
    property bool showBottomBar: true
    property real bottomInset: 0

    signal itemSelected(int index)

    color: KxTheme.background

    KxContentSlot {
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: bar.visible ? bar.top : parent.bottom }
        content: root.content
    }

    KxBottomNavBar {
        id: bar
        objectName: "kx-bottom-nav"
        visible: root.showBottomBar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: implicitHeight
        selectedIndex: root.selectedIndex
        destinations: root.destinations
        bottomInset: root.bottomInset
        onItemSelected: index => root.itemSelected(index)
    }
}
