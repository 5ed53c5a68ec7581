import QtQuick
import Tavirelo

// "/lich-su-thanh-toan": the user's VIP orders with the VIP expiry and the linh thạch received. Phone: under
// a top bar; desktop: a centred column at most 760 wide; TV: the two-column card view.
Rectangle {
    id: root

    property var routeState: ({})

    readonly property var router: routerWatch.hasValue ? routerWatch.value : null

    objectName: "payment-history-screen"
    color: KxTheme.background

    Watch { id: routerWatch; provider: "routerProvider" }

    LayoutSwitch {
        anchors.fill: parent
        focus: true
        phone: Item {
            KxTopBar {
                id: topBar
                width: parent.width
                title: "Lịch sử thanh toán"
                backAction: () => {
                    if (root.router && root.router.canPop)
                        root.router.pop()
                    else if (root.router)
                        root.router.go("/tai-khoan")
                }
            }
            PaymentHistoryBody {
                anchors { top: topBar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom; margins: 16 }
                router: root.router
            }
        }
        tv: TvPaymentHistoryView { router: root.router }
        desktop: Item {
            Column {
                id: desktopColumn
                anchors.horizontalCenter: parent.horizontalCenter
                y: 32
                width: Math.min(760, parent.width - 64)
                height: parent.height - y
                spacing: 20

                VipText {
                    id: desktopTitle
                    objectName: "payment-history-title"
                    size: 28
                    weight: Font.ExtraBold
                    text: "Lịch sử thanh toán"
                    Accessible.role: Accessible.Heading
                }
                PaymentHistoryBody {
                    width: parent.width
                    height: parent.height - desktopTitle.height - parent.spacing
                    router: root.router
                }
            }
        }
    }
}
