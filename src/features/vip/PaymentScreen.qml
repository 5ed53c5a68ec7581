import QtQuick
import Tavirelo

// "/thanh-toan?order=…": one VIP payment order, outside the shell: the amount, the QR code to scan, the code
// and transfer note to copy, the time left, and the success view once the service says it is paid. Builds
// that sell no VIP show the web-only page instead.
Rectangle {
    id: root

    property var routeState: ({})

    property string order

    objectName: "payment-screen"
    color: KxTheme.background

    Watch { id: hides; provider: "hidesInAppPurchaseProvider" }

    Loader {
        anchors.fill: parent
        focus: true
        sourceComponent: hides.value === true ? webOnly : KxLayout.layout === "tv" ? tvPayment : payment
    }
    Component {
        id: tvPayment

        TvPaymentView { orderCode: root.order }
    }
    Component {
        id: webOnly

        VipWebOnlyScreen {}
    }
    Component {
        id: payment

        PaymentView {
            orderCode: root.order
            desktop: KxLayout.layout === "desktop"
        }
    }
}
