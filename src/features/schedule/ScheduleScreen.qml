import QtQuick
import Tavirelo

// The release schedule ("/lich-chieu"), always in Vietnam time: on the phone the current week one day at a
// time, on the desktop a whole week in seven columns with week navigation and, signed in, the favourites
// filter. Both carry the reminder strip and a follow bell on every show whose follow state the service gave.
// The TV layout shows the current week only, walked by the remote.
Rectangle {
    id: root

    // The router's state of the page; the page reads nothing from its address.
    property var routeState: ({})
    readonly property var router: routerWatch.hasValue ? routerWatch.value : null

    function goBack() {
        if (!router)
            return
        if (router.canPop)
            router.pop()
        else
            router.go("/")
    }

    function openMovie(card) {
        if (router)
            router.push(Routes.movie(card.alias), null)
    }

    objectName: "schedule-screen"
    color: KxTheme.background

    Watch { id: routerWatch; provider: "routerProvider" }

    LayoutSwitch {
        anchors.fill: parent
        focus: true
        phone: phoneView
        desktop: desktopView
        tv: tvView
    }

    Component {
        id: phoneView

        SchedulePhoneView { page: root }
    }

    Component {
        id: desktopView

        ScheduleDesktopView { page: root }
    }

    Component {
        id: tvView

        TvScheduleView { page: root }
    }
}
