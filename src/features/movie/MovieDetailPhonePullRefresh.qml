import QtQuick
import Tavirelo

// Pull-to-refresh for the phone title page: pulled down past 72 at its top and let go, the list reloads the
// title and shows a gold spinner above itself until the reload has ended.
KxPullRefresh {
    id: root

    property var actions

    color: KxTheme.gold
    refresh: () => root.actions.refresh()
}
