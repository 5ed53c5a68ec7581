pragma Singleton
import QtQuick

// The home feed's refresh, run when the home destination is chosen again. Until the home page is built
// it only announces the refresh to whoever shows the feed.
QtObject {
    signal refreshed()

    function refresh() {
        refreshed()
    }
}
