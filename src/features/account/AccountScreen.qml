import QtQuick
import Tavirelo

// The account page ("/tai-khoan"): a spinner while no one is signed in (the sign-in redirect then leaves the
// page), else the phone, desktop or TV layout. Each time the page is made it reads the VIP state again once.
Rectangle {
    id: root

    property var routeState: ({})

    color: KxTheme.background

    Watch { id: sessionWatch; provider: "accountSessionProvider" }

    Component.onCompleted: Qt.callLater(() => { if (root) AccountActions.refreshVip(root) })

    Item {
        visible: !layouts.visible
        anchors.fill: parent

        KxSpinner {
            objectName: "account-loading"
            anchors.centerIn: parent
            size: 28
            color: KxTheme.gold
            Accessible.role: Accessible.Indicator
            Accessible.name: "Đang tải"
            Accessible.ignored: false
        }
    }

    Loader {
        id: layouts
        visible: active
        active: sessionWatch.hasValue && sessionWatch.value !== null
        anchors.fill: parent
        sourceComponent: LayoutSwitch {
            phone: AccountPhoneView { session: sessionWatch.value }
            desktop: AccountDesktopView { session: sessionWatch.value; initialTab: "history" }
            tv: TvAccountView {}
        }
    }
}
