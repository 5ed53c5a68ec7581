import QtQuick
import Tavirelo

// A back request (Escape, the remote's Back key, or back()) on a sign-in page: pops the page when there
// is one beneath it, and goes home instead of closing when the page is the first one. A page of several
// steps goes back a step first (stepBack). Without a router it only holds its content.
FocusScope {
    id: root

    readonly property var router: routerWatch.hasValue ? routerWatch.value : null
    // Asked first, when given: answering true means the page went back within itself and stays.
    property var stepBack: null

    function back() {
        if (stepBack && stepBack())
            return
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
