import QtQuick
import Tavirelo

// The payment page's body over the order's controller: the success view once paid, else the top bar over the
// error view or the order (PaymentBody) redrawn every second while its QR code has time left. Desktop: at
// most 480 wide, centred at the top.
FocusScope {
    id: root

    property string orderCode
    property bool desktop: false

    readonly property var order: orderWatch.hasValue ? orderWatch.value : null
    readonly property string phase: order ? order.phase : "loading"

    focus: true

    Watch { id: routerWatch; provider: "routerProvider" }
    // The page model's order: the route's, until a new code takes its place.
    Watch { id: orderWatch; provider: "paymentControllerProvider"; arg: pageModel.orderCode }
    PaymentPageModel {
        id: pageModel
        orderCode: root.orderCode
        router: routerWatch.hasValue ? routerWatch.value : null
        onToast: text => toaster.show(root, text)
    }
    VipToast { id: toaster }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back) {
            pageModel.back(root.phase === "paid")
            event.accepted = true
        }
    }

    Item {
        id: frame
        width: root.desktop ? Math.min(480, root.width) : root.width
        height: root.height
        anchors.horizontalCenter: parent.horizontalCenter

        Loader {
            anchors.fill: parent
            sourceComponent: root.phase === "paid" ? paidView : orderView
        }
    }

    Component {
        id: paidView

        PaymentSuccessView {
            order: root.order
            fromMovie: pageModel.fromMovie
            onDone: pageModel.back(true)
        }
    }
    Component {
        id: orderView

        Item {
            KxTopBar {
                id: bar
                width: parent.width
                title: "Thanh toán"
                backAction: () => pageModel.back(false)
            }
            Loader {
                anchors.top: bar.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                sourceComponent: root.phase === "error" ? errorView : bodyView
            }
        }
    }
    Component {
        id: errorView

        KxErrorState {
            objectName: "payment-error"
            layout: "phone"
            readonly property bool notFound: root.order.errorCode === "NOT_FOUND"
            icon: !notFound && root.order.errorIsNetwork ? KxIcons.wifiOff : KxIcons.alert
            title: notFound ? "Không tìm thấy đơn thanh toán"
                 : root.order.errorIsNetwork ? "Không có kết nối mạng" : "Không đọc được đơn thanh toán"
            detail: notFound ? "Đơn này không có hoặc thuộc tài khoản khác." : root.order.errorMessage
            retryLabel: notFound ? "Chọn gói VIP" : "Thử lại"
            retryAction: notFound ? () => routerWatch.value.go("/mua-vip") : () => orderWatch.notifier.retry()
        }
    }
    Component {
        id: bodyView

        PaymentCountdown {
            id: countdown
            expiresAt: root.phase === "waiting" ? root.order.expiresAt : undefined

            PaymentBody {
                width: countdown.width
                height: countdown.height
                order: root.order
                remaining: countdown.remaining
                desktop: root.desktop
                page: pageModel
                blockText: blockWatch.hasValue && blockWatch.value ? blockWatch.value : ""
                onCopy: (value, text) => toaster.copy(root, value, text)
            }
        }
    }
    Watch { id: blockWatch; provider: "purchaseBlockProvider" }
}
