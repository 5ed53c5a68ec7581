pragma Singleton
import QtQuick

// The mounted TV side menus, oldest first, so that any view can put the focus back on the menu.
QtObject {
    property var mounted: []

    function add(sidebar) {
        mounted = mounted.concat([sidebar])
    }

    function remove(sidebar) {
        mounted = mounted.filter(s => s !== sidebar)
    }

    // Focuses the selected item of the newest menu that can take it.
    function focusSelected() {
        for (let i = mounted.length - 1; i >= 0; --i) {
            if (mounted[i].focusItem(mounted[i].selectedIndex))
                return true
        }
        return false
    }

    // Focuses item `index` (the first item when out of range) of the newest menu that can take it.
    function focusIndex(index) {
        for (let i = mounted.length - 1; i >= 0; --i) {
            if (mounted[i].focusItem(index))
                return true
        }
        return false
    }
}
