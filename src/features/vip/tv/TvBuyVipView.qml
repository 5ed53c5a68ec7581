import QtQuick
import Tavirelo

// "/mua-vip" on the TV layout. With buying blocked: the account's VIP card and the web notice, nothing to
// focus. Otherwise the plans on the left (the plan under focus gets its order after 700 ms of rest, at once
// when activated) and on the right its QR code, price and status.
FocusScope {
    id: root

    required property BuyVipPageModel page

    readonly property bool blocked: !(block.hasValue && !block.value)

    objectName: "tv-buy-vip"
    focus: true

    Watch { id: block; provider: "purchaseBlockProvider" }

    Rectangle {
        anchors.fill: parent
        color: "#ff0a0f0c"
    }
    TvScaledCanvas {
        anchors.fill: parent

        Loader {
            anchors.fill: parent
            focus: true
            sourceComponent: root.blocked ? paymentsOff : root.page.loading ? loading : root.page.failed ? failure
                                                                                      : root.page.empty ? empty : plans
        }
    }

    component Header: Row {
        property alias text: title.text

        spacing: 14

        KxIcon {
            anchors.verticalCenter: parent.verticalCenter
            svg: KxIcons.crown
            size: 30
            color: KxTheme.gold
        }
        VipText {
            id: title
            size: 32
            weight: Font.ExtraBold
            Accessible.role: Accessible.Heading
        }
    }

    Component {
        id: paymentsOff

        Column {
            objectName: "tv-buy-vip-off"
            x: 64
            y: 56
            spacing: 24

            Watch { id: lines; provider: "tvVipLinesProvider" }

            Header { text: "VIP của bạn" }
            Rectangle {
                id: vipCard

                readonly property bool active: lines.hasValue && lines.value.active

                objectName: "tv-vip-card"
                width: 620
                height: card.implicitHeight + 48
                radius: 18
                color: active ? "#ff1d1b0d" : "#ff141c17"
                border.color: active ? "#ff6b5a1e" : "#ff2a3a2f"

                Column {
                    id: card
                    x: 24
                    y: 24
                    width: parent.width - 48
                    spacing: 8

                    VipText {
                        objectName: "tv-vip-card-title"
                        size: 22
                        weight: Font.ExtraBold
                        color: vipCard.active ? "#ffe9c04f" : "#fff4f2ed"
                        text: lines.hasValue ? lines.value.title : ""
                    }
                    VipText {
                        visible: text !== ""
                        size: 16
                        color: KxTheme.textSoft
                        text: lines.hasValue ? lines.value.detail : ""
                    }
                }
            }
            VipText {
                objectName: "tv-buy-vip-off-notice"
                width: 620
                wrapMode: Text.Wrap
                size: 18
                lineHeightFactor: 1.4
                color: KxTheme.textSoft
                text: "Mua VIP trong app sắp mở. Hiện tại bạn gia hạn VIP trên trang web TAVIRELO, TV tự cập nhật khi mở lại app."
            }
            VipText {
                size: 15
                color: KxTheme.textMuted
                text: "VIP dùng chung cho điện thoại, TV và máy tính trên cùng tài khoản."
            }
        }
    }

    Component {
        id: loading

        Item {
            objectName: "tv-buy-vip-loading"

            Column {
                x: 64
                y: 56
                width: parent.width - 64 - 400 - 64 - 48
                spacing: 18

                Header { text: "Lên VIP để xem phim" }
                Repeater {
                    model: 3

                    KxSkeleton { width: parent.width; height: 84 }
                }
            }
            KxSkeleton {
                x: parent.width - 64 - width
                y: 56
                width: 400
                height: parent.height - 112
            }
        }
    }

    Component {
        id: failure

        TvInitialFocus {
            KxFailureState {
                objectName: "tv-buy-vip-error"
                anchors.fill: parent
                layout: "tv"
                failure: root.page.failure
                failedTitle: "Không tải được gói VIP"
                networkTitle: "Không tải được gói VIP"
                retryAction: () => root.page.reload()
            }
        }
    }

    Component {
        id: empty

        KxEmptyState {
            objectName: "tv-buy-vip-empty"
            layout: "tv"
            title: "Chưa có gói VIP"
            detail: "Hiện chưa mở bán gói nào. Vui lòng quay lại sau."
        }
    }

    Component {
        id: plans

        FocusScope {
            id: content

            readonly property int initialMonths: root.page.selectedMonths
            readonly property int selectedMonths: payModel.months > 0 ? payModel.months : initialMonths
            readonly property var selectedView: {
                const views = root.page.views
                for (let i = 0; i < views.length; ++i) {
                    if (views[i].months === selectedMonths)
                        return views[i]
                }
                return views.length > 0 ? views[0] : null
            }
            readonly property string phase: payModel.phase

            focus: true

            TvPayModel { id: payModel }

            Keys.onUpPressed: event => { KxFocus.stepFocusWithin(content, false); event.accepted = true }
            Keys.onDownPressed: event => { KxFocus.stepFocusWithin(content, true); event.accepted = true }
            Keys.onRightPressed: event => { KxFocus.stepFocusWithin(content, true); event.accepted = true }
            Keys.onLeftPressed: event => { KxFocus.stepFocusWithin(content, false); event.accepted = true }

            Column {
                x: 64
                y: 56
                width: parent.width - 64 - 400 - 64 - 48
                spacing: 18

                Header { text: "Lên VIP để xem phim" }
                VipText {
                    width: parent.width
                    wrapMode: Text.Wrap
                    size: 17
                    color: KxTheme.textSoft
                    text: "Chọn gói bằng remote, rồi quét mã QR bên phải bằng app ngân hàng."
                }
                Column {
                    width: parent.width
                    spacing: 14
                    Accessible.role: Accessible.List

                    Repeater {
                        model: root.page.views

                        KxTvFocusable {
                            id: row

                            required property var modelData
                            readonly property bool selected: modelData.months === content.selectedMonths

                            objectName: "tv-plan-" + modelData.months
                            width: parent.width
                            height: 84
                            radius: 16
                            semanticLabel: modelData.title + ", " + modelData.price
                            action: () => payModel.select(row.modelData.months, true)
                            onFocusedChanged: if (focused) payModel.select(row.modelData.months, false)
                            // Once the plans and the initial months have settled.
                            Component.onCompleted: Qt.callLater(() => {
                                if (row.modelData.months === content.initialMonths)
                                    row.forceActiveFocus()
                            })

                            background: Rectangle {
                                radius: 16
                                color: row.selected ? "#ff2a2611" : "#ff141c17"
                            }
                            contentItem: Item {
                                Column {
                                    x: 24
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: parent.width - price.width - 72
                                    spacing: 4

                                    VipText {
                                        size: 22
                                        weight: Font.Bold
                                        text: row.modelData.title
                                    }
                                    VipText {
                                        width: parent.width
                                        visible: text !== ""
                                        elide: Text.ElideRight
                                        size: 14
                                        color: KxTheme.textMuted
                                        text: row.modelData.note
                                    }
                                }
                                VipText {
                                    id: price
                                    x: parent.width - width - 24
                                    anchors.verticalCenter: parent.verticalCenter
                                    size: 26
                                    weight: Font.ExtraBold
                                    text: row.modelData.price
                                }
                            }
                        }
                    }
                }
                VipText {
                    size: 15
                    color: KxTheme.textMuted
                    text: "VIP dùng chung cho điện thoại, TV và máy tính trên cùng tài khoản."
                }
            }

            Column {
                objectName: "tv-buy-vip-panel"
                x: parent.width - 64 - 400
                y: 56
                width: 400
                spacing: 14

                VipText {
                    objectName: "tv-buy-vip-plan"
                    size: 20
                    weight: Font.Bold
                    color: KxTheme.textSoft
                    text: content.selectedView ? "VIP " + content.selectedView.title : ""
                }
                VipText {
                    objectName: "tv-buy-vip-price"
                    size: 36
                    weight: Font.ExtraBold
                    color: KxTheme.gold
                    text: content.selectedView ? content.selectedView.price : ""
                }
                TvPayQrArea {
                    pay: payModel
                    size: 300
                    radius: 18
                    label: "Mã QR chuyển khoản PayOS"
                    color: "#ffffffff"
                }
                TvStatusLine {
                    objectName: "tv-buy-vip-status"
                    width: parent.width
                    text: payModel.statusText
                    busy: content.phase === "creating" || content.phase === "waiting"
                    icon: content.phase === "closed" || content.phase === "error" ? KxIcons.alert : ""
                    colour: content.phase === "paid" ? "#ff6bd34e" : "#ffff8a65"
                }
            }
        }
    }
}
