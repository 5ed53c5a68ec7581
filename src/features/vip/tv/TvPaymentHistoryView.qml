import QtQuick
import Tavirelo

// "/lich-su-thanh-toan" on the TV layout, for reading with the remote: the back button and title, then the
// summary card (focused first) over the orders as cards two to a row; the failure with "Thử lại" or the
// empty state instead. Focus is placed anew whenever loading, failure and data take turns.
FocusScope {
    id: root

    property var router: null

    readonly property var view: history.hasValue ? history.value : null
    readonly property var failure: history.failure
    readonly property bool networkFailure: failure !== null && (failure.code === "NETWORK" || failure.code === "TIMEOUT")
    readonly property bool paymentsEnabled: block.hasValue && !block.value
    // Rows of two cards, the second place empty for an odd count.
    readonly property var rows: {
        const cards = view ? view.orders : []
        const paired = []
        for (let i = 0; i < cards.length; i += 2)
            paired.push(cards.slice(i, i + 2))
        return paired
    }

    function back() {
        if (!router)
            return
        if (router.canPop)
            router.pop()
        else
            router.go("/tai-khoan")
    }

    objectName: "tv-payment-history"
    focus: true

    Watch { id: history; provider: "paymentHistoryProvider" }
    Watch { id: block; provider: "purchaseBlockProvider" }
    Watch { id: expiry; provider: "paymentSummaryExpiryProvider" }

    Keys.onUpPressed: event => { KxFocus.stepFocusWithin(root, false); event.accepted = true }
    Keys.onLeftPressed: event => { KxFocus.stepFocusWithin(root, false); event.accepted = true }
    Keys.onDownPressed: event => { KxFocus.stepFocusWithin(root, true); event.accepted = true }
    Keys.onRightPressed: event => { KxFocus.stepFocusWithin(root, true); event.accepted = true }

    Rectangle {
        anchors.fill: parent
        color: "#ff0a0f0c"
    }
    TvScaledCanvas {
        anchors.fill: parent

        Row {
            id: header
            x: 48
            y: 32
            height: 56
            spacing: 18

            KxTvButton {
                objectName: "tv-history-back"
                icon: KxIcons.back
                semanticLabel: "Quay lại"
                action: () => root.back()
            }
            VipText {
                anchors.verticalCenter: parent.verticalCenter
                size: 30
                weight: Font.ExtraBold
                text: "Lịch sử thanh toán"
                Accessible.role: Accessible.Heading
            }
        }

        TvInitialFocus {
            id: body
            anchors { top: header.bottom; topMargin: 24; left: parent.left; right: parent.right; bottom: parent.bottom }
            key: history.error !== "" ? "error" : history.hasValue ? "data" : "loading"

            Column {
                objectName: "tv-history-skeleton"
                x: 48
                width: parent.width - 96
                visible: body.key === "loading"
                spacing: 18

                KxSkeleton { width: parent.width; height: 90 }
                Row {
                    spacing: 18

                    KxSkeleton { width: (body.width - 96 - 18) / 2; height: 170 }
                    KxSkeleton { width: (body.width - 96 - 18) / 2; height: 170 }
                }
            }

            KxErrorState {
                objectName: "tv-history-error"
                anchors.fill: parent
                visible: body.key === "error"
                layout: "tv"
                icon: root.networkFailure ? KxIcons.wifiOff : KxIcons.alert
                title: root.networkFailure ? "Mất kết nối mạng" : "Không tải được lịch sử"
                detail: root.failure !== null && root.failure.code !== undefined ? root.failure.message : ""
                retryAction: body.key === "error" ? () => history.refresh() : null
            }

            ListView {
                id: list

                // The width of a row; the margins leave room for the focus ring inside the clip.
                readonly property real rowWidth: width - leftMargin - rightMargin

                objectName: "tv-history-list"
                x: 40
                width: parent.width - 80
                leftMargin: 8
                rightMargin: 8
                topMargin: 8
                bottomMargin: 8
                height: parent.height
                visible: body.key === "data"
                clip: true
                spacing: 18
                model: root.view ? 1 + root.rows.length : 0
                highlightFollowsCurrentItem: false

                delegate: Loader {
                    required property int index

                    width: list.rowWidth
                    sourceComponent: index === 0 ? summary : cardRow
                    onLoaded: if (index > 0) {
                        item.cards = root.rows[index - 1]
                        item.rowIndex = index
                    }
                }
                footer: Item {
                    width: list.rowWidth
                    height: empty.visible ? empty.implicitHeight + 18 : 0

                    KxEmptyState {
                        id: empty
                        objectName: "tv-history-empty"
                        y: 18
                        width: parent.width
                        height: implicitHeight
                        visible: root.view !== null && root.view.orders.length === 0
                        layout: "tv"
                        icon: KxIcons.card
                        title: "Chưa có giao dịch"
                        detail: "Các lần mua VIP của bạn sẽ hiện ở đây."
                        actionLabel: root.paymentsEnabled ? "Mua VIP" : ""
                        action: root.paymentsEnabled ? () => { if (root.router) root.router.push("/mua-vip", () => {}) } : null
                    }
                }
            }
        }
    }

    Component {
        id: summary

        KxTvFocusable {
            objectName: "tv-history-summary"
            height: 110
            radius: 18
            focusScale: 1.01
            autofocus: true
            semanticLabel: "VIP hết hạn " + (expiry.hasValue ? expiry.value : "—")

            background: Rectangle {
                radius: 18
                color: "#ff1d1b0d"
                border.color: "#ff6b5a1e"
            }
            contentItem: Item {
                Column {
                    x: 28
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6

                    VipText { size: 16; color: KxTheme.textMuted; text: "VIP hết hạn" }
                    VipText {
                        objectName: "tv-history-expiry"
                        size: 30
                        weight: Font.ExtraBold
                        text: expiry.hasValue ? expiry.value : "—"
                    }
                }
                Column {
                    x: parent.width - width - 28
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.view !== null && root.view.linhthachTotalText !== ""
                    spacing: 6

                    VipText { anchors.right: parent.right; size: 16; color: KxTheme.textMuted; text: "Linh thạch đã nhận" }
                    VipText {
                        objectName: "tv-history-stones-total"
                        anchors.right: parent.right
                        size: 30
                        weight: Font.ExtraBold
                        color: KxTheme.gold
                        text: root.view ? root.view.linhthachTotalText : ""
                    }
                }
            }
        }
    }

    Component {
        id: cardRow

        Row {
            id: cardRowItem

            property var cards: []
            property int rowIndex: 0

            objectName: "tv-history-row"
            spacing: 18

            Repeater {
                model: cardRowItem.cards

                KxTvFocusable {
                    id: tile

                    required property var modelData

                    objectName: "tv-history-card"
                    width: (list.rowWidth - 18) / 2
                    height: card.implicitHeight
                    radius: 14
                    focusScale: 1.02
                    semanticLabel: [modelData.plan, modelData.amount, modelData.status, modelData.rows[0].value].join(", ")
                    // The list follows the remote's focus.
                    onFocusedChanged: if (focused) list.positionViewAtIndex(cardRowItem.rowIndex, ListView.Contain)

                    contentItem: PaymentOrderCard {
                        id: card
                        card: tile.modelData
                    }
                }
            }
        }
    }
}
