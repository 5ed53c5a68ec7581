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
    property var fieldErrors: ({})
    property string generalError
    property bool signInAgain: false
    property string successMessage
    property var life: ({ alive: true })

    title: "Đổi mật khẩu"

    Component.onDestruction: life.alive = false

    function errorOf(key) {
        return fieldErrors[key] || ""
    }

    // Editing a field with a message, or while the result shows, drops that message and the result.
    function clearFieldError(key) {
        if (errorOf(key) === "" && successMessage === "")
            return
        const next = Object.assign({}, fieldErrors)
        delete next[key]
        fieldErrors = next
        successMessage = ""
    }

    function show(errors) {
        fieldErrors = errors.fields
        generalError = errors.general
        signInAgain = errors.signInAgain
    }

    function submit() {
        if (busy)
            return
        forceActiveFocus()
        const errors = ChangePassword.validate(currentText, nextText, confirmText, confirmation)
        if (Object.keys(errors.fields).length > 0) {
            show(errors)
            successMessage = ""
            return
        }
        busy = true
        show(errors)
        successMessage = ""
        const life = root.life
        ChangePassword.submit(root, currentText, nextText).then(result => {
            if (!life.alive)
                return
            busy = false
            show(result.errors)
            if (result.message !== "") {
                currentText = ""
                nextText = ""
                confirmText = ""
                successMessage = result.message
            }
        })
    }

    function logout() {
        SessionActions.logout(root).then(() => {})
    }

    AccountField {
        objectName: "chpw-current"
        label: "Mật khẩu hiện tại"
        text: root.currentText
        error: root.errorOf("current")
        onChanged: value => { root.currentText = value; root.clearFieldError("current") }
        onSubmitted: nextField.focusInput()
    }
    AccountField {
        id: nextField
        objectName: "chpw-next"
        label: "Mật khẩu mới"
        hint: "Ít nhất 8 ký tự"
        enterKeyType: root.confirmation ? Qt.EnterKeyNext : Qt.EnterKeyDone
        text: root.nextText
        error: root.errorOf("next")
        onChanged: value => { root.nextText = value; root.clearFieldError("next") }
        onSubmitted: if (root.confirmation) confirmField.focusInput(); else root.submit()
    }
    AccountField {
        id: confirmField
        objectName: "chpw-confirm"
        visible: root.confirmation
        label: "Nhập lại"
        enterKeyType: Qt.EnterKeyDone
        text: root.confirmText
        error: root.errorOf("confirm")
        onChanged: value => { root.confirmText = value; root.clearFieldError("confirm") }
        onSubmitted: root.submit()
    }
    KxText {
        visible: root.confirmation
        text: "Đổi xong, các thiết bị khác bị đăng xuất."
        wrapMode: Text.Wrap
        textStyle: KxTextStyle { size: 12; lineHeight: 1.5; color: KxTheme.textMuted }
    }
    AccountNotice {
        visible: root.successMessage !== ""
        ok: true
        text: root.successMessage
    }
    AccountNotice {
        visible: root.generalError !== ""
        text: root.generalError
        action: root.signInAgain ? signInAgainButton : null
    }
    Item {
        implicitHeight: submitButton.height

        KxButtonBase {
            id: submitButton
            objectName: "chpw-submit"
            anchors.right: root.style.desktop ? parent.right : undefined
            width: root.style.desktop ? implicitWidth : parent.width
            label: "Đổi mật khẩu"
            size: KxButtonSize.medium
            colors: root.style.desktop ? KxButtonColors.primary : KxButtonColors.secondary("high")
            weight: root.style.desktop ? Font.Bold : Font.DemiBold
            radius: root.style.desktop ? 11 : 12
            fullWidth: !root.style.desktop
            loading: root.busy
            action: root.busy ? null : () => root.submit()
        }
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

    // A labelled password field in the form's style.
    component AccountField: Column {
        id: field
        property string label
        property string hint
        property alias text: input.text
        property alias error: input.error
        property alias enterKeyType: input.enterKeyType

        signal changed(string value)
        signal submitted()

        function focusInput() {
            input.input.forceActiveFocus()
        }

        spacing: 6

        KxText {
            text: field.label
            textStyle: KxTextStyle { weight: root.style.labelWeight; size: root.style.labelSize; color: KxTheme.textMuted }
            Accessible.ignored: true
        }
        KxTextField {
            id: input
            objectName: field.objectName + "-input"
            width: field.width
            enabled: !root.busy
            hint: field.hint
            semanticLabel: field.label
            password: true
            enterKeyType: Qt.EnterKeyNext
            minimumHeight: root.style.fieldHeight
            radius: root.style.fieldRadius
            onChanged: value => field.changed(value)
            onSubmitted: field.submitted()
        }
    }
}
