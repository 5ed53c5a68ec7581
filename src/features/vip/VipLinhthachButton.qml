import QtQuick
import Tavirelo

// "Hoặc mua bằng … linh thạch": the plan of these months paid with linh thạch after a confirmation. Shows
// nothing until the plans are loaded, nor when they have no plan of these months.
Item {
    id: root

    property int months
    // Run after a purchase that went through.
    property var boughtAction: null

    objectName: "vip-linhthach"
    implicitHeight: buyer.price === undefined ? 0 : button.implicitHeight
    visible: buyer.price !== undefined

    VipLinhthachBuyer {
        id: buyer
        months: root.months
        onToast: text => toaster.show(root, text)
        onBought: if (root.boughtAction) root.boughtAction()
    }
    VipToast { id: toaster }

    function ask() {
        const price = buyer.priceText
        KxDialogs.showKxConfirmDialog(root, "Mua VIP " + root.months + " tháng bằng linh thạch?",
                                      "Tốn " + price + " linh thạch.", "Xác nhận", { cancelLabel: "Hủy" })
            .then(confirmed => {
                if (confirmed)
                    buyer.buy()
            })
    }

    KxOutlineButton {
        id: button
        objectName: "vip-linhthach-button"
        width: parent.width
        fullWidth: true
        strong: true
        buttonHeight: 46
        // While busy only the spinner shows.
        label: buyer.busy ? "" : "Hoặc mua bằng " + buyer.priceText + " linh thạch"
        loading: buyer.busy
        action: buyer.busy ? null : () => root.ask()
    }
}
