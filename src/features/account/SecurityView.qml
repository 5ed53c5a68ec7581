import QtQuick
import Tavirelo

// The security page's three cards: the password change (with its confirmation), the security question and
// the deletion. Phone: under a top bar "Bảo mật", one card a line, 18 apart. Desktop: in the account
// sub-page frame, cards 24 apart; from 1144 wide two share a line, else each is at most 560 wide.
Item {
    id: root

    property bool desktop: false

    readonly property var style: AccountFormStyle.of(desktop)
    readonly property var router: routerWatch.hasValue ? routerWatch.value : null

    objectName: desktop ? "security-desktop" : "security-phone"

    Watch { id: routerWatch; provider: "routerProvider" }
    AccountNav { id: nav }

    Loader {
        anchors.fill: parent
        sourceComponent: root.desktop ? desktopPage : phonePage
    }

    Component {
        id: phonePage

        Item {
            KxTopBar {
                id: topBar
                width: parent.width
                title: "Bảo mật"
                backAction: () => nav.back(root.router)
            }
            Flickable {
                id: scroll
                anchors { top: topBar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
                contentHeight: cards.implicitHeight + 32
                clip: true

                AccountStack {
                    id: cards
                    x: 16
                    y: 8
                    width: scroll.width - 32
                    spacing: 18

                    ChangePasswordForm { objectName: "chpw-form"; style: root.style; confirmation: true }
                    SecurityQuestionForm { style: root.style }
                    DeleteAccountCard { style: root.style }
                }
            }
        }
    }

    Component {
        id: desktopPage

        AccountDesktopPage {
            id: page
            title: "Bảo mật"

            Flow {
                id: cards
                readonly property real cardWidth: width >= 1144 ? (width - 24) / 2 : Math.min(width, 560)

                width: parent.width
                spacing: 24

                ChangePasswordForm { objectName: "chpw-form"; width: cards.cardWidth; style: root.style; confirmation: true }
                SecurityQuestionForm { width: cards.cardWidth; style: root.style }
                DeleteAccountCard { width: cards.cardWidth; style: root.style }
            }
        }
    }
}
