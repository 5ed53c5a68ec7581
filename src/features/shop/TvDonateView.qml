import QtQuick
import QtQuick.Controls
import Tavirelo

// The donation page on TV: the fund and its progress on the left with the goal and amount chips, the QR
// code to scan with a phone in a large right panel, and thanks in place once paid. Driven by the arrows,
// OK and Back.
Rectangle {
    id: root

    property int pollMs: 3000

    // Empty until the fund's progress arrives, so the bindings below read no undefined values meanwhile.
    readonly property var progress: donation.progress ?? ({ name: "", open: false, closedReason: "", goals: [], percent: 0,
                                                            goalUsd: 0, goalVnd: 0, raisedVnd: 0, donors: 0 })

    signal back()

    objectName: "tv-donate"
    color: KxTheme.background

    Watch { id: fund; provider: "donateProgressProvider" }
    DonateFlow {
        id: donation

        tv: true
        pollMs: root.pollMs
        progress: fund.hasValue ? fund.value : null
    }

    function leave() {
        donation.changeAmount()
        root.back()
    }

    component Chip: KxTvFocusable {
        id: chip

        property string label
        property bool selected: false
        property bool allowed: true
        property var choose: null

        padding: 0
        radius: 14
        semanticLabel: label + (selected ? ", đã chọn" : "")
        Accessible.selected: selected
        action: () => { if (chip.allowed && chip.choose) chip.choose() }

        contentItem: Rectangle {
            implicitWidth: chipRow.implicitWidth + 36
            implicitHeight: 52
            radius: 14
            color: chip.focused ? KxTheme.textPrimary : KxTheme.surface
            border.width: chip.selected ? 2 : 1
            border.color: chip.selected ? KxTheme.gold : KxTheme.border

            Row {
                id: chipRow

                anchors.centerIn: parent
                spacing: 8

                KxIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: chip.selected
                    svg: KxIcons.check
                    size: 20
                    color: chip.focused ? KxTheme.background : KxTheme.gold
                }
                KxText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: chip.label
                    textStyle: KxTextStyle { size: 18; weight: chip.selected || chip.focused ? 700 : 500 }
                    color: !chip.allowed ? KxTheme.textFaint : chip.focused ? KxTheme.background
                         : chip.selected ? KxTheme.gold : KxTheme.textPrimary
                }
            }
        }
    }
    TvScaledCanvas {
        anchors.fill: parent

        FocusScope {
            anchors { fill: parent; leftMargin: 48; rightMargin: 48; topMargin: 36; bottomMargin: 36 }
            focus: true

            Column {
                objectName: "tv-donate-loading"
                anchors.centerIn: parent
                visible: !fund.hasValue && fund.failure === null
                spacing: 20

                KxSpinner {
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: 40
                    color: KxTheme.gold
                    Accessible.name: "Đang tải"
                }
                KxText { text: "Đang tải quỹ…"; textStyle: KxTextStyle { size: 20 } }
                KxTvButton {
                    anchors.horizontalCenter: parent.horizontalCenter
                    objectName: "tv-donate-back"
                    label: "Quay lại"
                    autofocus: true
                    action: parent.visible ? () => root.leave() : null
                }
            }
            Column {
                objectName: "tv-donate-error"
                anchors.centerIn: parent
                width: Math.min(parent.width, 720)
                visible: fund.failure !== null
                spacing: 20

                KxText {
                    width: parent.width
                    text: DonateTexts.errorMessage(fund.failure)
                    textStyle: KxTextStyle { size: 22 }
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
                TvActions {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: implicitWidth

                    KxTvButton {
                        objectName: "tv-donate-retry"
                        label: "Thử lại"
                        autofocus: true
                        action: fund.failure !== null ? () => donation.reloadProgress() : null
                    }
                    KxTvButton {
                        objectName: "tv-donate-back"
                        label: "Quay lại"
                        action: fund.failure !== null ? () => root.leave() : null
                    }
                }
            }
            Loader {
                anchors.fill: parent
                active: !!donation.progress && fund.failure === null
                sourceComponent: donation.thanks !== undefined ? thanksPanel : content
            }
        }
    }

    Component {
        id: thanksPanel

        Column {
            objectName: "tv-donate-thanks"
            spacing: 22

            Item { width: 1; height: 120 }
            KxText {
                width: parent.width
                text: "Đa tạ hạo hữu đã đóng góp cho tông môn TAVIRELO"
                textStyle: KxTextStyle { size: 30; weight: 800; color: "#ffe9c04f" }
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            KxText {
                objectName: "tv-donate-thanks-text"
                width: parent.width
                text: donation.thanks < 1 ? "Đã ghi nhận đóng góp."
                                      : "Đã cộng " + KxFormat.thousands(donation.thanks) + " linh thạch vào túi của hạo hữu."
                textStyle: KxTextStyle { size: 20 }
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            TvActions {
                anchors.horizontalCenter: parent.horizontalCenter
                width: implicitWidth

                KxTvButton { objectName: "tv-donate-back"; label: "Quay lại"; autofocus: true; action: () => root.leave() }
                KxTvButton { objectName: "tv-donate-again"; label: "Đóng góp thêm"; action: () => donation.clearThanks() }
            }
        }
    }

    Component {
        id: content

        Item {
            id: panel

            readonly property bool waiting: donation.order !== undefined

            // The panel that replaces the other takes the focus: "Đổi số tiền" once waiting, else the create button.
            onWaitingChanged: Qt.callLater(() => (waiting ? changeButton : createButton).forceActiveFocus())

            Flickable {
                id: left

                anchors { left: parent.left; top: parent.top; bottom: parent.bottom; right: right.left; rightMargin: 40 }
                contentHeight: leftColumn.implicitHeight + 24
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                TvFocusReveal { flickable: left }

                Column {
                    id: leftColumn

                    width: parent.width
                    spacing: 16

                    KxText { text: "Quỹ xây dựng tông môn"; textStyle: KxTextStyle { size: 34; weight: 800 } }
                    KxText {
                        width: parent.width
                        text: root.progress.name
                        textStyle: KxTextStyle { size: 18; color: "#ffa4aea7" }
                        wrapMode: Text.Wrap
                    }
                    DonateProgressBar { width: parent.width; progress: root.progress; tv: true }
                    Rectangle {
                        objectName: "tv-donate-closed"
                        width: parent.width
                        visible: !root.progress.open
                        implicitHeight: closedText.implicitHeight + 40
                        radius: 16
                        color: KxTheme.surface

                        KxText {
                            id: closedText

                            anchors.centerIn: parent
                            width: parent.width - 40
                            text: root.progress.closedReason === "goal_reached"
                                  ? "Quỹ đã đủ mục tiêu và đã đóng. Đa tạ hạo hữu đã đóng góp cho tông môn TAVIRELO."
                                  : "Quỹ đang tạm đóng. Hạo hữu vui lòng quay lại sau."
                            textStyle: KxTextStyle { size: 20 }
                            wrapMode: Text.Wrap
                        }
                    }
                    Column {
                        objectName: "tv-donate-pick"
                        width: parent.width
                        visible: root.progress.open && !panel.waiting
                        spacing: 14

                        KxText {
                            visible: root.progress.goals.length > 0
                            text: "Chọn quỹ muốn đóng góp"
                            textStyle: KxTextStyle { size: 20; weight: 700 }
                        }
                        Flow {
                            width: parent.width
                            visible: root.progress.goals.length > 0
                            spacing: 12

                            Repeater {
                                model: root.progress.goals

                                Chip {
                                    required property var modelData

                                    objectName: "tv-donate-goal-" + modelData.key
                                    label: modelData.open ? modelData.name : modelData.name + " (đã đủ)"
                                    selected: donation.chosenGoal === modelData.key
                                    allowed: modelData.open
                                    choose: () => donation.chooseGoal(modelData.key)
                                }
                            }
                        }
                        KxText { text: "Chọn mức đóng góp"; textStyle: KxTextStyle { size: 20; weight: 700 } }
                        Flow {
                            width: parent.width
                            spacing: 12

                            Repeater {
                                model: donation.amountOptions

                                Chip {
                                    required property var modelData

                                    objectName: "tv-donate-amount-" + modelData
                                    label: KxFormat.thousands(modelData) + " đ"
                                    selected: donation.effectiveAmount === modelData
                                    choose: () => donation.chooseAmount(modelData)
                                }
                            }
                        }
                        KxText {
                            objectName: "tv-donate-reward"
                            width: parent.width
                            text: donation.rewardText
                            textStyle: KxTextStyle { size: 18 }
                            wrapMode: Text.Wrap
                        }
                        KxText {
                            objectName: "tv-donate-error-text"
                            width: parent.width
                            visible: donation.errorText !== ""
                            text: donation.errorText
                            textStyle: KxTextStyle { size: 18; color: "#ffff8a65" }
                            wrapMode: Text.Wrap
                            Accessible.role: Accessible.AlertMessage
                            Accessible.name: text
                        }
                        TvFit {
                            child: KxTvButton {
                                id: createButton

                                objectName: "tv-donate-create"
                                label: donation.busy ? "Đang tạo mã…" : "Tạo mã QR PayOS"
                                autofocus: true
                                action: () => { if (!donation.busy) donation.create() }
                            }
                        }
                    }
                    Column {
                        objectName: "tv-donate-waiting"
                        width: parent.width
                        visible: root.progress.open && panel.waiting
                        spacing: 14

                        KxText {
                            text: panel.waiting ? "Đóng góp " + KxFormat.vnd(donation.order.amount) : ""
                            textStyle: KxTextStyle { size: 26; weight: 800; color: "#ffe9c04f" }
                        }
                        KxText {
                            width: parent.width
                            text: "Mở app ngân hàng trên điện thoại, quét mã QR bên phải. Số tiền và nội dung đã điền sẵn."
                            textStyle: KxTextStyle { size: 18 }
                            wrapMode: Text.Wrap
                        }
                        KxText {
                            width: parent.width
                            text: panel.waiting ? "Nhận " + KxFormat.thousands(donation.order.linhthach) + " linh thạch sau khi chuyển khoản." : ""
                            textStyle: KxTextStyle { size: 18 }
                            wrapMode: Text.Wrap
                        }
                        TvStatusLine { text: "Đang chờ thanh toán…"; busy: panel.waiting }
                        TvActions {
                            width: parent.width

                            KxTvButton {
                                id: changeButton

                                objectName: "tv-donate-change"
                                label: "Đổi số tiền"
                                autofocus: true
                                action: panel.waiting ? () => donation.changeAmount() : null
                            }
                            KxTvButton {
                                objectName: "tv-donate-back"
                                label: "Quay lại"
                                action: panel.waiting ? () => root.leave() : null
                            }
                        }
                    }
                    TvFit {
                        visible: !panel.waiting
                        child: KxTvButton {
                            objectName: "tv-donate-back"
                            label: "Quay lại"
                            autofocus: !root.progress.open
                            action: () => root.leave()
                        }
                    }
                }
            }
            Item {
                id: right

                anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
                width: 400

                Rectangle {
                    objectName: "tv-donate-qr-placeholder"
                    anchors.centerIn: parent
                    width: parent.width
                    visible: !panel.waiting
                    implicitHeight: placeholderText.implicitHeight + 56
                    radius: 20
                    color: KxTheme.surface

                    KxText {
                        id: placeholderText

                        anchors.centerIn: parent
                        width: parent.width - 56
                        text: "Chọn quỹ và mức đóng góp, sau đó chọn \"Tạo mã QR PayOS\". Mã QR lớn sẽ hiện ở đây để quét bằng điện thoại."
                        textStyle: KxTextStyle { size: 20 }
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                    }
                }
                Column {
                    anchors.centerIn: parent
                    visible: panel.waiting
                    spacing: 14

                    TvQrBox {
                        objectName: "tv-donate-qr"
                        size: 360
                        radius: 20
                        color: "white"
                        payload: panel.waiting ? (donation.order.qrCode ?? "") : ""
                        label: panel.waiting ? "Mã QR đóng góp " + KxFormat.vnd(donation.order.amount) : ""
                        placeholder: Component {
                            KxText {
                                text: "Chưa có mã QR cho đơn này. Chọn \"Đổi số tiền\" để tạo lại."
                                textStyle: KxTextStyle { size: 18; color: "#ff1a1405" }
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                    KxText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: donation.chosenGoalName !== ""
                        text: "Quỹ " + donation.chosenGoalName
                        textStyle: KxTextStyle { size: 18 }
                    }
                }
            }
        }
    }
}
