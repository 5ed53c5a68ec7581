import QtQuick
import Tavirelo

// The VIP expiry reminder on the TV: a full-screen dialog over the page in which the renewal is paid. The
// user picks a plan with the remote (its order is made once focus rests on it) and scans the code with a
// phone; with buying blocked only the web notice and "Đã hiểu". Back closes it; once paid it closes itself
// 3 s later.
FocusScope {
    id: root

    required property VipReminderHostModel reminder
    property bool payments: true
    property var closeAction: null

    readonly property string phase: payModel.phase

    objectName: "tv-vip-reminder"
    focus: true
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true
    Component.onCompleted: forceActiveFocus()

    TvPayModel {
        id: payModel
        payments: root.payments
        lingerAfterPaid: true
        onLingered: root.closeAction()
    }

    Keys.onPressed: event => {
        if (event.isAutoRepeat)
            return
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back || event.key === Qt.Key_Backspace) {
            root.closeAction()
            event.accepted = true
        }
    }
    Keys.onUpPressed: event => { KxFocus.stepFocusWithin(root, false); event.accepted = true }
    Keys.onLeftPressed: event => { KxFocus.stepFocusWithin(root, false); event.accepted = true }
    Keys.onDownPressed: event => { KxFocus.stepFocusWithin(root, true); event.accepted = true }
    Keys.onRightPressed: event => { KxFocus.stepFocusWithin(root, true); event.accepted = true }

    Rectangle {
        anchors.fill: parent
        color: "#c7050806"

        // Pointer input stops here.
        MouseArea { anchors.fill: parent }
    }

    TvScaledCanvas {
        anchors.fill: parent

        Rectangle {
            objectName: "tv-reminder-panel"
            anchors { fill: parent; leftMargin: 120; rightMargin: 120; topMargin: 70; bottomMargin: 70 }
            radius: 24
            color: KxTheme.surface
            border.color: KxTheme.border
            Accessible.role: Accessible.Dialog
            Accessible.name: root.reminder.title

            Loader {
                anchors { fill: parent; margins: 36 }
                focus: true
                sourceComponent: root.payments ? withPayments : paymentsOff
            }
        }
    }

    component Heading: VipText {
        objectName: "tv-reminder-title"
        size: 36
        weight: Font.ExtraBold
        text: root.reminder.title
        Accessible.role: Accessible.Heading
    }
    component Body: VipText {
        objectName: "tv-reminder-body"
        wrapMode: Text.Wrap
        size: 18
        lineHeightFactor: 1.45
        color: KxTheme.textSoft
        text: root.reminder.tvBody
    }
    component LaterButton: KxTvFocusable {
        id: later

        property string label

        objectName: "tv-reminder-later"
        height: 56
        width: laterText.implicitWidth + 56
        radius: 28
        semanticLabel: label
        action: () => root.closeAction()

        background: Rectangle {
            radius: 28
            color: later.focused ? "#fff4f2ed" : "transparent"
            border.color: later.focused ? "#fff4f2ed" : KxTheme.borderStrong
            border.width: 2
        }
        contentItem: Item {
            VipText {
                id: laterText
                anchors.centerIn: parent
                size: 18
                weight: Font.Bold
                color: later.focused ? "#ff0a0f0c" : "#fff4f2ed"
                text: later.label
            }
        }
    }

    Component {
        id: paymentsOff

        Column {
            spacing: 22

            Heading { width: parent.width }
            Body { width: parent.width }
            VipText {
                width: parent.width
                wrapMode: Text.Wrap
                size: 18
                color: KxTheme.textSoft
                text: "Mua VIP trong app sắp mở. Hiện tại bạn gia hạn VIP trên trang web TAVIRELO, TV tự cập nhật khi mở lại app."
            }
            LaterButton {
                label: "Đã hiểu"
                autofocus: true
            }
        }
    }

    Component {
        id: withPayments

        FocusScope {
            id: content

            readonly property int initialMonths: plans.selectedMonths
            readonly property int currentMonths: payModel.months > 0 ? payModel.months : initialMonths
            readonly property var currentView: {
                const views = plans.views
                for (let i = 0; i < views.length; ++i) {
                    if (views[i].months === currentMonths)
                        return views[i]
                }
                return null
            }
            readonly property string price: currentView ? currentView.price : ""

            focus: true

            BuyVipPageModel { id: plans }

            Column {
                width: parent.width - 340 - 40
                height: parent.height
                spacing: 18

                Heading { width: parent.width }
                Body { width: parent.width }

                Column {
                    objectName: "tv-reminder-plans"
                    width: parent.width
                    spacing: 12
                    visible: plans.views.length > 0
                    Accessible.role: Accessible.List
                    Accessible.name: "Chọn gói gia hạn"

                    Repeater {
                        model: plans.views

                        KxTvFocusable {
                            id: radio

                            required property var modelData
                            readonly property bool selected: modelData.months === content.currentMonths

                            objectName: "tv-reminder-plan-" + modelData.months
                            width: parent.width
                            height: 72
                            radius: 16
                            semanticLabel: modelData.months + " tháng, " + modelData.price
                            action: () => payModel.select(radio.modelData.months, true)
                            onFocusedChanged: if (focused) payModel.select(radio.modelData.months, false)
                            // Once the plans and the initial months have settled.
                            Component.onCompleted: Qt.callLater(() => {
                                if (radio.modelData.months === content.initialMonths)
                                    radio.forceActiveFocus()
                            })
                            Accessible.role: Accessible.RadioButton
                            Accessible.checkable: true
                            Accessible.checked: selected

                            background: Rectangle {
                                radius: 16
                                color: radio.selected ? "#fff4f2ed" : "#ff141c17"
                                border.color: radio.selected && !radio.focused ? KxTheme.gold : "transparent"
                                border.width: 3
                            }
                            contentItem: Item {
                                Column {
                                    x: 22
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 2

                                    VipText {
                                        size: 20
                                        weight: Font.Bold
                                        color: radio.selected ? "#ff0a0f0c" : "#fff4f2ed"
                                        text: radio.modelData.months + " tháng"
                                    }
                                    VipText {
                                        visible: text !== ""
                                        size: 14
                                        color: radio.selected ? "#ff47524a" : KxTheme.textMuted
                                        text: radio.modelData.newExpiryDate === "" ? "" : "Hạn mới: " + radio.modelData.newExpiryDate
                                    }
                                }
                                VipText {
                                    x: parent.width - width - 22
                                    anchors.verticalCenter: parent.verticalCenter
                                    size: 20
                                    weight: Font.ExtraBold
                                    color: radio.selected ? "#ff0a0f0c" : "#fff4f2ed"
                                    text: radio.modelData.price
                                }
                            }
                        }
                    }
                }
                Column {
                    objectName: "tv-reminder-plans-loading"
                    width: parent.width
                    spacing: 12
                    visible: plans.loading

                    Repeater {
                        model: 3

                        KxSkeleton { width: parent.width; height: 72 }
                    }
                }
                Column {
                    width: parent.width
                    spacing: 14
                    visible: plans.failed && plans.views.length === 0

                    VipText {
                        size: 18
                        color: KxTheme.errorText
                        text: "Không tải được các gói gia hạn."
                    }
                    KxTvButton {
                        objectName: "tv-reminder-plans-retry"
                        label: "Thử lại"
                        autofocus: parent.visible
                        action: () => plans.reload()
                    }
                }
                LaterButton {
                    label: root.phase === "paid" ? "Đóng" : "Để sau"
                    autofocus: root.phase === "paid"
                    onLabelChanged: if (root.phase === "paid") forceActiveFocus()
                }
            }

            Column {
                x: parent.width - 340
                width: 340
                spacing: 14

                VipText {
                    width: parent.width
                    wrapMode: Text.Wrap
                    size: 17
                    weight: Font.DemiBold
                    text: "Quét để gia hạn bằng điện thoại"
                }
                TvPayQrArea {
                    pay: payModel
                    size: 240
                    radius: 16
                    label: "Mã QR thanh toán " + content.price
                    color: "#fff4f2ed"
                }
                VipText {
                    objectName: "tv-reminder-price"
                    size: 26
                    weight: Font.ExtraBold
                    color: KxTheme.gold
                    text: content.price
                }
                VipText {
                    objectName: "tv-reminder-footnote"
                    width: parent.width
                    wrapMode: Text.Wrap
                    size: 15
                    color: KxTheme.textMuted
                    text: root.phase === "paid" || root.phase === "closed" || root.phase === "error"
                          ? payModel.statusText : "TV tự cập nhật VIP khi thanh toán xong, không cần bấm gì thêm"
                }
            }
        }
    }
}
