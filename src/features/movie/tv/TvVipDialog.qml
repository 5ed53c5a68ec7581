import QtQuick
import QtQuick.Templates as T
import Tavirelo

// The TV title page's VIP question over the TV scrim: with payments on the buy button (focused first) and
// "Để sau"; with payments off only "Đóng". The buy button closes the dialog, then `buy` opens the purchase.
T.Popup {
    id: root

    property string buyLabel: "Lên VIP"
    property bool payments: false

    signal buy()

    objectName: "tv-vip-dialog"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    dim: true
    focus: true
    padding: 36
    width: 560 + 2 * padding
    closePolicy: T.Popup.CloseOnEscape
    onOpened: (root.payments ? buyButton : laterButton).forceActiveFocus()
    onClosed: destroy()
    T.Overlay.modal: Rectangle { color: KxTheme.scrimTv }

    background: Rectangle {
        radius: 24
        color: KxTheme.surface
        border.color: KxTheme.border
    }

    contentItem: FocusScope {
        implicitHeight: column.implicitHeight
        focus: true
        Keys.onBackPressed: root.close()
        Keys.onLeftPressed: event => { KxFocus.stepFocusWithin(buttons, false); event.accepted = true }
        Keys.onRightPressed: event => { KxFocus.stepFocusWithin(buttons, true); event.accepted = true }

        Column {
            id: column

            width: parent.width
            spacing: 18

            Row {
                spacing: 14

                KxIcon { anchors.verticalCenter: parent.verticalCenter; svg: KxIcons.lock; size: 28; color: KxTheme.gold }
                KxText {
                    objectName: "tv-vip-title"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Cần VIP để xem và tải phim"
                    textStyle: KxTextStyles.dialogTitleTv
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
            }
            KxText {
                objectName: "tv-vip-message"
                width: parent.width
                text: root.payments ? "VIP dùng chung cho điện thoại, TV và máy tính trên cùng tài khoản."
                                    : "Mua VIP trong app sắp mở"
                textStyle: KxTextStyle { size: 18; color: KxTheme.textSoft }
                wrapMode: Text.Wrap
            }
            Row {
                id: buttons

                spacing: 14

                KxTvButton {
                    id: buyButton
                    objectName: "tv-vip-buy"
                    visible: root.payments
                    label: root.buyLabel
                    action: () => {
                        root.close()
                        root.buy()
                    }
                }
                KxTvButton {
                    id: laterButton
                    objectName: root.payments ? "tv-vip-later" : "tv-vip-close"
                    label: root.payments ? "Để sau" : "Đóng"
                    action: () => root.close()
                }
            }
        }
    }
}
