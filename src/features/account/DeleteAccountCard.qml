import QtQuick
import Tavirelo

// The card "Xóa tài khoản": the password, then a question that names what is lost, then the request. Once
// the service has scheduled the deletion, a snack bar tells the day and this device signs out; a wrong
// password shows under the field, any other failure in a notice.
AccountCard {
    id: root

    property string passwordText
    property bool busy: false
    property string fieldError
    property string generalError
    property var life: ({ alive: true })

    objectName: "delete-account-card"
    title: "Xóa tài khoản"

    Component.onDestruction: life.alive = false

    function submit() {
        if (busy)
            return
        forceActiveFocus()
        if (passwordText === "") {
            fieldError = "Nhập mật khẩu để xác nhận"
            return
        }
        const life = root.life
        KxDialogs.showKxConfirmDialog(root, "Xóa tài khoản?", DeleteAccount.confirmMessage(root), "Xóa tài khoản",
                                      { cancelLabel: "Thôi", destructive: true }).then(confirmed => {
            if (!confirmed || !life.alive || busy)
                return
            busy = true
            fieldError = ""
            generalError = ""
            DeleteAccount.submit(root, passwordText).then(result => {
                if (!life.alive)
                    return
                fieldError = result.fieldError
                generalError = result.generalError
                if (result.message === "") {
                    busy = false
                    return
                }
                passwordText = ""
                KxDialogs.showSnackBar(root, result.message, 8000)
                // Busy until signed out; the sign-out then leaves the page.
                SessionActions.logout(root).then(() => {
                    if (life.alive)
                        busy = false
                })
            })
        })
    }

    AccountNote {
        text: "Xóa tài khoản TAVIRELO và dữ liệu trong app. Có 30 ngày để đổi ý."
    }
    AccountField {
        objectName: "delete-account-password"
        style: root.style
        enabled: !root.busy
        label: "Nhập mật khẩu để xác nhận"
        password: true
        enterKeyType: Qt.EnterKeyDone
        text: root.passwordText
        error: root.fieldError
        onChanged: value => {
            root.passwordText = value
            root.fieldError = ""
            root.generalError = ""
        }
        onSubmitted: root.submit()
    }
    AccountNotice {
        visible: root.generalError !== ""
        text: root.generalError
    }
    AccountSubmitButton {
        style: root.style
        buttonName: "delete-account-submit"
        label: "Xóa tài khoản"
        danger: true
        busy: root.busy
        action: () => root.submit()
    }
}
