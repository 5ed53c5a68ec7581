import QtQuick
import Tavirelo

// The profile page ("/ho-so"): the profile form in its phone or desktop form over the page background; on TV
// the account shown, to be edited elsewhere.
Rectangle {
    id: root

    property var routeState: ({})

    color: KxTheme.background

    LayoutSwitch {
        anchors.fill: parent
        phone: ProfileView {}
        desktop: ProfileView { desktop: true }
        tv: TvProfileView {}
    }
}
