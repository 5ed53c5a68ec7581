import QtQuick
import QtQuick.Controls
import Tavirelo

// "/donate", the fund "Quỹ xây dựng tông môn": its progress and donor ranking, then a QR donation by bank
// transfer credited as linh thạch. The flow (DonateFlow) owns the order and its 3 s status poll; on TV the
// TV donation view shows instead.
Rectangle {
    id: root

    property var routeState: ({})

    readonly property var router: routerWatch.hasValue ? routerWatch.value : null

    function back() {
        if (!router)
            return
        if (router.canPop)
            router.pop()
        else
            router.go("/tu-bao-cac")
    }

    objectName: "donate-screen"
    color: KxTheme.background

    Watch { id: routerWatch; provider: "routerProvider" }

    Loader {
        anchors.fill: parent
        sourceComponent: KxLayout.layout === "tv" ? tvView : page
    }
    Component {
        id: tvView

        TvDonateView { pollMs: 3000; onBack: root.back() }
    }
    Component {
        id: page

        DonatePage { onBack: root.back() }
    }
}
