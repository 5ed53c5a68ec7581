import QtQuick
import Tavirelo

// The card "Đổi mật khẩu": the current and the new password and, with `confirmation`, the new one again
// and a note that other devices are signed out. Nothing is sent while a field has a message; while the
// change runs the fields are disabled; afterwards the fields are emptied and the result shows in a notice.
// A failure that needs a new sign-in offers "Đăng nhập lại".
AccountCard {
    id: root

    property bool confirmation: false

    property string currentText
    property string nextText
    property string confirmText
    property bool busy: false
    property var life: ({ alive: true })

    title: "Đổi mật khẩu"

    Component.onDestruction: life.alive = false

    AccountFormErrors { id: errors }

    function submit() {
        if (busy)
            return
        forceActiveFocus()
        const found = ChangePassword.validate(currentText, nextText, confirmText, confirmation)
        errors.show(found)
        if (errors.hasFieldErrors(found))
            return
        busy = true
        const life = root.life
        ChangePassword.submit(root, currentText, nextText).then(result => {
            if (!life.alive)
                return
            busy = false
            errors.show(result.errors)
            if (result.message !== "") {
                currentText = ""
                nextText = ""
                confirmText = ""
                errors.success = result.message
            }
        })
    }

    function logout() {
        SessionActions.logout(root).then(() => {})
    }

    AccountField {
        objectName: "chpw-current"
        style: root.style
        enabled: !root.busy
        label: "Mật khẩu hiện tại"
        password: true
        text: root.currentText
        error: errors.errorOf("current")
        onChanged: value => { root.currentText = value; errors.clearField("current") }
        onSubmitted: nextField.focusInput()
    }
    AccountField {
        id: nextField
        objectName: "chpw-next"
        style: root.style
        enabled: !root.busy
        label: "Mật khẩu mới"
        hint: "Ít nhất 8 ký tự"
        password: true
        enterKeyType: root.confirmation ? Qt.EnterKeyNext : Qt.EnterKeyDone
        text: root.nextText
        error: errors.errorOf("next")
        onChanged: value => { root.nextText = value; errors.clearField("next") }
        onSubmitted: if (root.confirmation) confirmField.focusInput(); else root.submit()
    }
    AccountField {
        id: confirmField
        objectName: "chpw-confirm"
        style: root.style
        enabled: !root.busy
        visible: root.confirmation
        label: "Nhập lại"
        password: true
        enterKeyType: Qt.EnterKeyDone
        text: root.confirmText
        error: errors.errorOf("confirm")
        onChanged: value => { root.confirmText = value; errors.clearField("confirm") }
        onSubmitted: root.submit()
    }
    AccountNote {
        visible: root.confirmation
        text: "Đổi xong, các thiết bị khác bị đăng xuất."
    }
    AccountNotice {
        visible: errors.success !== ""
        ok: true
        text: errors.success
    }
    AccountNotice {
        visible: errors.general !== ""
        text: errors.general
        action: errors.signInAgain ? signInAgainButton : null
    }
    AccountSubmitButton {
        style: root.style
        buttonName: "chpw-submit"
        label: "Đổi mật khẩu"
        busy: root.busy
        action: () => root.submit()
    }

    Component {
        id: signInAgainButton
        KxTextButton {
            objectName: "chpw-sign-in-again"
            label: "Đăng nhập lại"
            fontSize: 13
            buttonHeight: 36
            action: () => root.logout()
        }
    }
}
