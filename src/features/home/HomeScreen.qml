import QtQuick
import Tavirelo

// The home page ("/"): the TV home on the TV layout, else the desktop home from a window width of 720 and
// the phone home below, refreshed by itself while it is shown.
Rectangle {
    id: root
    objectName: "home-screen"

    property var routeState: ({})

    color: KxTheme.background

    HomeAutoRefresh {
        anchors.fill: parent

        LayoutSwitch {
            anchors.fill: parent
            focus: true
            phone: Component { HomePhoneView {} }
            desktop: Component { HomeDesktopView {} }
            tv: Component { TvHomeView {} }
        }
    }
}
