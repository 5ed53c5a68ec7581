import QtQuick
import Tavirelo

// "/thanh-toan?order=…" on the TV layout: the order's amount, status and code on the left and its QR code on
// the right while it can be paid; "Tạo lại mã" once it cannot (also when the countdown ran out before the
// service says so); the paid screen, whose back leaves as paid; the error screen with "Thử lại" focused.
FocusScope {
    id: root

    property string orderCode

    readonly property var order: orderWatch.hasValue ? orderWatch.value : null
    readonly property string phase: order ? order.phase : "loading"
    readonly property string blockText: block.hasValue && block.value ? block.value : ""

    objectName: "tv-payment"
    focus: true

    Watch { id: routerWatch; provider: "routerProvider" }
    // The page model's order: the route's, until a new code takes its place.
    Watch { id: orderWatch; provider: "paymentControllerProvider"; arg: pageModel.orderCode }
    Watch { id: block; provider: "purchaseBlockProvider" }
    PaymentPageModel {
        id: pageModel
        orderCode: root.orderCode
        router: routerWatch.hasValue ? routerWatch.value : null
        onToast: text => toaster.show(root, text)
    }
    VipToast { id: toaster }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back || event.key === Qt.Key_Backspace) {
            pageModel.back(root.phase === "paid")
            event.accepted = true
        }
    }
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

        Loader {
            anchors.fill: parent
            focus: true
            sourceComponent: root.phase === "paid" ? paidView : root.phase === "error" ? errorView : mainView
        }
    }

    component Title: VipText {
        size: 36
        weight: Font.ExtraBold
        Accessible.role: Accessible.Heading
    }

    Component {
        id: paidView

        TvInitialFocus {
            objectName: "tv-pay-paid"

            Column {
                anchors.centerIn: parent
                width: 640
                spacing: 20

                Title {
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: 40
                    color: "#ffe9c04f"
                    text: "Đã lên VIP"
                }
                VipText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    size: 18
                    color: KxTheme.textSoft
                    text: VipPurchase.paidThanksText(root.order.months)
                }
                KxTvButton {
                    objectName: "tv-pay-done"
                    anchors.horizontalCenter: parent.horizontalCenter
                    label: pageModel.fromMovie ? "Xem tiếp phim đang chọn" : "Xong"
                    autofocus: true
                    action: () => pageModel.back(true)
                }
            }
        }
    }

    Component {
        id: errorView

        TvInitialFocus {
            id: errorRoot

            objectName: "tv-pay-error"

            readonly property bool notFound: root.order.errorCode === "NOT_FOUND"

            Column {
                anchors.centerIn: parent
                width: 640
                spacing: 20

                Title {
                    objectName: "tv-pay-error-title"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: errorRoot.notFound ? "Không tìm thấy đơn thanh toán"
                        : root.order.errorIsNetwork ? "Không có kết nối mạng" : "Không đọc được đơn thanh toán"
                }
                VipText {
                    width: parent.width
                    visible: text !== ""
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    size: 18
                    color: KxTheme.textSoft
                    text: errorRoot.notFound ? "Đơn này không có hoặc thuộc tài khoản khác." : root.order.errorMessage
                }
                TvActions {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: implicitWidth

                    KxTvButton {
                        objectName: "tv-pay-retry"
                        label: errorRoot.notFound ? "Chọn gói VIP" : "Thử lại"
                        autofocus: true
                        action: errorRoot.notFound ? () => routerWatch.value.go("/mua-vip") : () => orderWatch.notifier.retry()
                    }
                    KxTvButton {
                        objectName: "tv-pay-back"
                        label: "Quay lại"
                        action: () => pageModel.back(false)
                    }
                }
            }
        }
    }

    Component {
        id: mainView

        PaymentCountdown {
            id: countdown

            readonly property bool loading: root.phase === "loading"
            readonly property bool alive: VipPurchase.countdownAlive(remaining)
            readonly property bool live: root.phase === "waiting" && root.order.hasQr && alive
            readonly property string note: live ? VipPurchase.transferNote(root.order.qrCode) : ""
            readonly property string status: {
                if (loading)
                    return "Đang tải đơn thanh toán…"
                if (root.phase === "closed" || !alive)
                    return (root.order.status === "cancelled" ? "Đơn đã bị hủy" : "Mã QR đã hết hạn") + ". Tạo lại mã để thanh toán tiếp."
                if (!live)
                    return "Mã QR của đơn này không còn trên máy. Chọn \"Tạo lại mã\" để hiện lại."
                if (root.order.pollTrouble)
                    return "Mạng chập chờn, app vẫn đang kiểm. Đã trả tiền thì VIP vẫn được cộng."
                return "Đang chờ thanh toán · mã hết hạn sau " + (remaining === undefined ? "--:--" : VipPurchase.formatCountdown(remaining))
            }

            expiresAt: root.phase === "waiting" ? root.order.expiresAt : undefined

            // Made again, focus and all, whenever loading or liveness changes.
            Loader {
                readonly property string stageKey: "tv-pay-stage-" + countdown.loading + "-" + countdown.live

                anchors.fill: parent
                focus: true
                sourceComponent: stage
                onStageKeyChanged: {
                    active = false
                    active = true
                }
            }

            Component {
                id: stage

                TvInitialFocus {
                    objectName: "tv-pay-stage-" + countdown.loading + "-" + countdown.live

                    Flickable {
                        x: 52
                        y: 44
                        width: parent.width - 52 - 380 - 64 - 36
                        height: parent.height - 88
                        contentHeight: column.implicitHeight + 24
                        clip: true

                        // Room for the focus ring inside the clip.
                        Column {
                            id: column
                            x: 12
                            y: 12
                            width: parent.width - 24
                            spacing: 16

                            Title { text: "Thanh toán" }
                            VipText {
                                size: 22
                                weight: Font.Bold
                                text: root.order && root.order.months >= 1 ? "VIP " + root.order.months + " tháng" : "Gói VIP"
                            }
                            VipText {
                                objectName: "tv-pay-amount"
                                visible: root.order !== null && root.order.amount > 0
                                size: 32
                                weight: Font.ExtraBold
                                color: KxTheme.gold
                                text: root.order ? KxFormat.vnd(root.order.amount) : ""
                            }
                            VipText {
                                visible: countdown.live
                                width: parent.width
                                wrapMode: Text.Wrap
                                size: 17
                                color: KxTheme.textSoft
                                text: "Mở app ngân hàng trên điện thoại, quét mã QR bên phải. Số tiền và nội dung đã điền sẵn."
                            }
                            Row {
                                width: parent.width
                                spacing: 10

                                KxSpinner {
                                    visible: root.phase === "waiting" && countdown.live
                                    size: 18
                                    color: KxTheme.gold
                                }
                                VipText {
                                    objectName: "tv-pay-status"
                                    width: parent.width - 28
                                    wrapMode: Text.Wrap
                                    size: 17
                                    color: KxTheme.textPrimary
                                    text: countdown.status
                                    Accessible.role: Accessible.AlertMessage
                                    Accessible.name: text
                                }
                            }
                            VipText {
                                objectName: "tv-pay-order"
                                size: 16
                                color: KxTheme.textMuted
                                text: "Mã đơn: " + pageModel.orderCode
                            }
                            VipText {
                                visible: countdown.note !== ""
                                size: 16
                                color: KxTheme.textMuted
                                text: "Nội dung: " + countdown.note
                            }
                            VipText {
                                objectName: "tv-pay-block"
                                visible: !countdown.loading && !countdown.live && root.blockText !== ""
                                width: parent.width
                                wrapMode: Text.Wrap
                                size: 16
                                color: KxTheme.orange
                                text: "Mua VIP trong app sẽ mở từ khoảng 20/12/2026. Hiện bạn gia hạn trên web cũ."
                            }
                            Row {
                                spacing: 20

                                KxTvButton {
                                    objectName: "tv-pay-recreate"
                                    visible: !countdown.loading && !countdown.live
                                    label: pageModel.recreating ? "Đang tạo…" : "Tạo lại mã"
                                    autofocus: visible && root.blockText === ""
                                    action: root.blockText === "" && !pageModel.recreating ? () => pageModel.recreate(root.order.months) : null
                                }
                                KxTvButton {
                                    objectName: "tv-pay-back"
                                    label: "Quay lại"
                                    autofocus: countdown.loading || countdown.live || root.blockText !== ""
                                    action: () => pageModel.back(false)
                                }
                            }
                        }
                    }

                    TvQrBox {
                        objectName: "tv-pay-qr"
                        x: parent.width - 64 - size
                        y: 56
                        size: 380
                        radius: 20
                        payload: countdown.live ? root.order.qrCode : ""
                        label: countdown.loading ? "Đang tải mã QR" : countdown.live ? "Mã QR thanh toán VIP" : "Không có mã QR"
                        placeholder: countdown.loading ? qrSpinner : qrGone
                    }
                }
            }
            Component {
                id: qrSpinner

                KxSpinner { size: 40; color: "#ffe9c04f"; semanticLabel: "Đang tải" }
            }
            Component {
                id: qrGone

                VipText { size: 18; color: "#ff47524a"; text: "Chưa có mã QR còn hạn" }
            }
        }
    }
}
