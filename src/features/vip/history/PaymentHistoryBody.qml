import QtQuick
import Tavirelo

// The payment history under the page's title: a skeleton on the first load, the failure with "Thử lại", or
// the summary with the order cards (newest first) or the empty state; pulled down it loads again, keeping
// what it shows until the answer is in.
Item {
    id: root

    property var router: null
    // "loading", "error" or "data"; a reload keeps the one shown.
    property string shown: "loading"
    property var pendingRefresh: null

    // The last history loaded; a reload keeps it on screen until the answer is in.
    property var view: null
    readonly property bool paymentsEnabled: block.hasValue && !block.value
    readonly property var failure: history.failure
    readonly property bool networkFailure: failure !== null && (failure.code === "NETWORK" || failure.code === "TIMEOUT")

    // Loads the history again; the promise settles once the new answer (or failure) is in.
    function reload() {
        return new Promise(resolve => {
            root.pendingRefresh = resolve
            history.refresh()
        })
    }
    function follow() {
        if (history.hasValue)
            view = history.value
        if (history.error !== "")
            shown = "error"
        else if (history.hasValue)
            shown = "data"
        if (!history.loading && pendingRefresh) {
            const settle = pendingRefresh
            pendingRefresh = null
            settle()
        }
    }

    Component.onCompleted: follow()

    Watch { id: history; provider: "paymentHistoryProvider"; onStateChanged: root.follow() }
    Watch { id: block; provider: "purchaseBlockProvider" }

    Column {
        objectName: "payment-history-skeleton"
        width: parent.width
        visible: root.shown === "loading"
        spacing: 10

        KxSkeleton { width: parent.width; height: 88 }
        Repeater {
            model: 4

            KxSkeleton { width: parent.width; height: 150 }
        }
    }

    KxErrorState {
        objectName: "payment-history-error"
        anchors.fill: parent
        visible: root.shown === "error"
        icon: root.networkFailure ? KxIcons.wifiOff : KxIcons.alert
        title: root.networkFailure ? "Mất kết nối mạng" : "Không tải được lịch sử"
        detail: root.failure !== null && root.failure.code !== undefined ? root.failure.message : ""
        retryAction: () => history.invalidate()
    }

    Flickable {
        id: list
        objectName: "payment-history-list"
        anchors.fill: parent
        visible: root.shown === "data"
        contentHeight: content.implicitHeight + 24
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragOverBounds
        clip: true

        KxPullRefresh {
            flickable: list
            refresh: () => root.reload()
        }
        Column {
            id: content
            width: list.width
            spacing: 10

            PaymentHistorySummary {
                width: parent.width
                linhthachTotal: root.view ? root.view.linhthachTotalText : ""
            }
            Repeater {
                model: root.view ? root.view.orders : []

                PaymentOrderCard {
                    required property var modelData

                    width: content.width
                    card: modelData
                }
            }
            Item {
                width: parent.width
                height: 16
                visible: root.view !== null && root.view.orders.length === 0
            }
            KxEmptyState {
                objectName: "payment-history-empty"
                width: parent.width
                height: implicitHeight
                visible: root.view !== null && root.view.orders.length === 0
                icon: KxIcons.card
                title: "Chưa có giao dịch"
                detail: "Các lần mua VIP của bạn sẽ hiện ở đây."
                actionLabel: root.paymentsEnabled ? "Mua VIP" : ""
                action: root.paymentsEnabled ? () => { if (root.router) root.router.push("/mua-vip", () => {}) } : null
            }
        }
    }
}
