pragma Singleton
import QtQuick
import Tavirelo

// The home feed's refresh, run when the home destination is chosen again: it reloads the feed and
// announces the refresh.
QtObject {
    id: root

    signal refreshed()

    function refresh() {
        HomeActions.refresh(root)
        refreshed()
    }
}
