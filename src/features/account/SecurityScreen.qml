import QtQuick
import Tavirelo

// The security page ("/bao-mat"): the password, the security question and the account's deletion, on
// desktop in the account sub-page frame, on phone under a top bar; on TV how to do them elsewhere.
Rectangle {
    property var routeState: ({})

    objectName: "security-screen"
    color: KxTheme.background

    LayoutSwitch {
        anchors.fill: parent
        phone: SecurityView { desktop: false }
        desktop: SecurityView { desktop: true }
        tv: TvSecurityView {}
    }
}
