import QtQuick
import Tavirelo

// A back request (Escape, the remote's Back key, or back()) on a sign-in page: pops the page when there
// is one beneath it, and goes home instead of closing when the page is the first one. Without a router
// it only holds its content.
FocusScope {
    id: root

    readonly property var router: routerWatch.hasValue ? routerWatch.value : null

    function back() {
        if (!router)
            return
        if (router.canPop)
            router.pop()
        else
            router.go("/")
    }

    Watch { id: routerWatch; provider: "routerProvider" }

    Keys.onPressed: event => {
        if (root.router && (event.key === Qt.Key_Escape || event.key === Qt.Key_Back)) {
            root.back()
            event.accepted = true
        }
    }
}
