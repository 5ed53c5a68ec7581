import QtQuick
import Tavirelo

// The navigation frame of the current layout: bottom bar (phone), sidebar (desktop) or side menu (TV).
// Each layout has its own destinations; the current destination is marked by id, and a choice is reported
// by id, never by index, so a filtered list cannot select the wrong destination.
Item {
    id: root

    property string currentId
    property Item content: null
    property var phoneDestinations: []
    property var desktopDestinations: []
    property var tvDestinations: []
    property Component sidebarFooter: null
    property bool showBottomBar: true
    property real bottomInset: 0
    readonly property Item shell: layoutSwitch.item

    signal selected(string id)
    signal searched(string text)
    signal exitRequested()

    // The index of the first destination with the id, or -1.
    function indexOf(destinations, id) {
        for (let i = 0; i < destinations.length; ++i) {
            if (destinations[i].id === id)
                return i
        }
        return -1
    }

    function select(destinations, index) {
        if (index >= 0 && index < destinations.length)
            root.selected(destinations[index].id)
    }

    LayoutSwitch {
        id: layoutSwitch
        anchors.fill: parent

        phone: KxPhoneShell {
            selectedIndex: root.indexOf(root.phoneDestinations, root.currentId)
            destinations: root.phoneDestinations
            content: root.content
            showBottomBar: root.showBottomBar
            bottomInset: root.bottomInset
            onItemSelected: index => root.select(root.phoneDestinations, index)
        }
        desktop: KxDesktopShell {
            selectedIndex: root.indexOf(root.desktopDestinations, root.currentId)
            destinations: root.desktopDestinations
            content: root.content
            footer: root.sidebarFooter
            onItemSelected: index => root.select(root.desktopDestinations, index)
            onSearched: text => root.searched(text)
        }
        tv: KxTvShell {
            selectedIndex: root.indexOf(root.tvDestinations, root.currentId)
            destinations: root.tvDestinations
            content: root.content
            onItemSelected: index => root.select(root.tvDestinations, index)
            onExitRequested: root.exitRequested()
        }
    }
}
