import QtQuick
import Tavirelo

// Pull-to-refresh for a home list: pulled down past 72 at its top and let go, it runs refreshHome and
// shows a spinner above the list until the refresh has ended.
KxPullRefresh {
    id: root

    refresh: () => HomeActions.refresh(root)
}
