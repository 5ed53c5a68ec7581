import QtQml
import Tavirelo

// The purchase views' short messages: one at a time at the bottom of the window, the one on screen closed
// before the next shows. A view holds one and calls it:
//
//     VipToast { id: toast }
//     toast.show(page, "Đã lưu ảnh mã QR.")
//     toast.copy(page, orderCode, "Đã chép mã đơn.")
QtObject {
    function show(context, text) {
        KxDialogs.showSnackBar(context, text)
    }

    // Puts the value on the clipboard, then says so while the view that asked is still there.
    function copy(context, value, text) {
        VipPurchase.copyText(value)
        if (context)
            show(context, text)
    }
}
