import QtQuick
import Tavirelo

// The page "/cau-hoi-bi-mat", where the sign-in redirect keeps an account without a security question:
// the question (suggested or the user's own) and its answer, and the current password only when the app
// does not still hold the one just typed. Saving clears the account's mark and the redirect moves on; the
// only other way out is signing out. The three layouts show one state.
Item {
    id: root

    property var routeState: ({})

    objectName: "security-question-screen"

    // -1 is the user's own question.
    property int selected: 0
    property string ownQuestion
    property string answerText
    property string passwordText
    property var fieldErrors: ({})
    property string generalError
    property bool busy: false
    property var life: ({ alive: true })

    readonly property var questions: questionModel.questions
    readonly property string chosen: selected !== -1 && selected < questions.length ? questions[selected] : ownQuestion

    SecurityQuestionModel { id: questionModel }

    Component.onDestruction: life.alive = false

    function errorOf(key) {
        return fieldErrors[key] || ""
    }

    // Typing in a field drops its message and the general error.
    function clearError(key) {
        if (errorOf(key) === "" && generalError === "")
            return
        const next = Object.assign({}, fieldErrors)
        delete next[key]
        fieldErrors = next
        generalError = ""
    }

    function pick(index) {
        if (busy)
            return
        selected = index
        clearError("question")
    }

    function save() {
        if (busy)
            return
        const errors = { question: AuthValidators.question(chosen), answer: AuthValidators.answer(answerText) }
        if (questionModel.passwordShown)
            errors.password = AuthValidators.currentPassword(passwordText)
        fieldErrors = errors
        generalError = ""
        if (Object.keys(errors).some(key => errors[key] !== ""))
            return
        busy = true
        const life = root.life
        questionModel.save(chosen, answerText, passwordText).then(result => {
            if (!life.alive)
                return
            busy = false
            if (result.message === "")
                return
            if (result.field === "")
                generalError = result.message
            else
                fieldErrors = Object.assign({}, fieldErrors, { [result.field]: result.message })
        })
    }

    // Edits the answer or the password with the remote's keyboard.
    function tvEdit(key, label, secret) {
        if (busy)
            return
        const life = root.life
        TvTextEntry.show(root, key === "answer" ? answerText : passwordText, 200, label,
                         { confirmLabel: "Xong", secret: secret }).then(text => {
            if (text === null || !life.alive)
                return
            if (key === "answer")
                answerText = text
            else
                passwordText = text
            clearError(key)
        })
    }

    function logout() {
        if (busy)
            return
        busy = true
        const life = root.life
        SessionActions.logout(root).then(error => {
            if (!life.alive)
                return
            busy = false
            generalError = error
        })
    }

    LayoutSwitch {
        anchors.fill: parent
        phone: screen
        desktop: screen
        tv: tvLayout
    }

    Component {
        id: screen

        AuthBackScope {
            id: frame
            readonly property bool phone: KxLayout.layout === "phone"

            Rectangle {
                anchors.fill: parent
                color: KxTheme.background
            }
            Loader {
                anchors.fill: parent
                active: frame.phone
                sourceComponent: FakeHomeBackdrop {}
            }
            Rectangle {
                anchors.fill: parent
                color: Qt.rgba(0, 0, 0, 0.8)
            }
            Flickable {
                id: scroll
                anchors.fill: parent
                flickableDirection: Flickable.VerticalFlick
                contentHeight: Math.max(height, dialog.implicitHeight + 48)
                clip: true

                QuestionDialog {
                    id: dialog
                    width: Math.min(scroll.width - 32, frame.phone ? Infinity : 388)
                    x: (scroll.width - width) / 2
                    y: (scroll.contentHeight - implicitHeight) / 2
                }
            }
        }
    }

    Component {
        id: tvLayout

        TvAuthShell {
            title: "Đặt câu hỏi bí mật"
            message: "Tài khoản này chưa có câu hỏi bí mật để lấy lại mật khẩu khi quên. Chọn câu hỏi, gõ câu trả lời bằng remote (gõ không dấu cũng được) rồi chọn \"Lưu và tiếp tục\"."
            icon: AuthIcons.lockKey
            error: [root.generalError, root.errorOf("question"), root.errorOf("answer"), root.errorOf("password")]
                   .find(text => text !== "") || ""
            extra: Component {
                Column {
                    spacing: 14

                    TvInputTile {
                        objectName: "auth-tv-question"
                        width: parent.width
                        label: "Câu hỏi (bấm OK để đổi câu khác)"
                        value: root.questions.length > 0 ? root.questions[Math.max(0, root.selected)] : ""
                        autofocus: true
                        action: !root.busy && root.questions.length > 1
                                ? () => root.pick((Math.max(0, root.selected) + 1) % root.questions.length) : null
                    }
                    TvInputTile {
                        objectName: "auth-tv-answer"
                        width: parent.width
                        label: "Câu trả lời"
                        value: root.answerText
                        hint: "Bấm OK để nhập"
                        action: !root.busy ? () => root.tvEdit("answer", "Câu trả lời", false) : null
                    }
                    TvInputTile {
                        objectName: "auth-tv-password"
                        width: parent.width
                        visible: questionModel.passwordShown
                        label: "Mật khẩu hiện tại"
                        value: "•".repeat(Array.from(root.passwordText).length)
                        hint: "Bấm OK để nhập"
                        action: !root.busy ? () => root.tvEdit("password", "Mật khẩu hiện tại", true) : null
                    }
                }
            }
            actions: [
                KxTvButton {
                    objectName: "auth-tv-save"
                    label: root.busy ? "Đang lưu…" : "Lưu và tiếp tục"
                    action: root.busy ? null : () => root.save()
                },
                KxTvButton {
                    objectName: "auth-logout"
                    label: "Đăng xuất"
                    action: root.busy ? null : () => root.logout()
                }
            ]
            // The TV offers no question of the user's own.
            Component.onCompleted: if (root.selected < 0 || root.selected >= root.questions.length) root.selected = 0
        }
    }

    // The card with the form.
    component QuestionDialog: Rectangle {
        id: card
        objectName: "auth-security-dialog"

        implicitHeight: form.implicitHeight + 48
        radius: 20
        color: KxTheme.surfaceLow
        border.width: 1
        border.color: KxTheme.border

        Accessible.role: Accessible.Dialog
        Accessible.name: "Đặt câu hỏi bí mật"

        Column {
            id: form
            x: 24
            y: 24
            width: card.width - 48
            spacing: 14

            AuthIconTile { icon: AuthIcons.lockKey; size: 48 }
            KxText {
                width: parent.width
                text: "Đặt câu hỏi bí mật"
                wrapMode: Text.Wrap
                textStyle: AuthText.dialogHeading
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            KxText {
                width: parent.width
                text: "App không còn gửi email lấy lại mật khẩu. Nếu quên mật khẩu, bạn sẽ trả lời câu hỏi này để đặt mật khẩu mới."
                wrapMode: Text.Wrap
                textStyle: AuthText.body155
            }
            Column {
                width: parent.width
                spacing: 8
                KxText {
                    text: "Câu hỏi"
                    textStyle: AuthText.label
                    Accessible.ignored: true
                }
                QuestionPicker {
                    width: parent.width
                    enabled: !root.busy
                    questions: root.questions
                    selected: root.selected
                    fieldHeight: 48
                    onChanged: value => root.pick(value)
                }
                KxTextField {
                    objectName: "auth-field-question"
                    width: parent.width
                    visible: root.selected === -1
                    enabled: !root.busy
                    hint: "Nhập câu hỏi của bạn"
                    semanticLabel: "Câu hỏi tự đặt"
                    enterKeyType: Qt.EnterKeyNext
                    text: root.ownQuestion
                    error: root.errorOf("question")
                    onChanged: value => { root.ownQuestion = value; root.clearError("question") }
                }
                AuthErrorText {
                    objectName: "auth-question-error"
                    width: parent.width
                    visible: root.selected !== -1 && message !== ""
                    message: root.errorOf("question")
                }
            }
            KxTextField {
                objectName: "auth-field-answer"
                width: parent.width
                enabled: !root.busy
                label: "Câu trả lời"
                hint: "Ít nhất 3 ký tự"
                enterKeyType: questionModel.passwordShown ? Qt.EnterKeyNext : Qt.EnterKeyDone
                text: root.answerText
                error: root.errorOf("answer")
                onChanged: value => { root.answerText = value; root.clearError("answer") }
                onSubmitted: if (!questionModel.passwordShown) root.save()
            }
            KxText {
                width: parent.width
                text: "Chọn câu trả lời người quen khó đoán. Đổi lại được trong Tài khoản › Bảo mật."
                wrapMode: Text.Wrap
                textStyle: AuthText.note
            }
            KxTextField {
                objectName: "auth-field-password"
                width: parent.width
                visible: questionModel.passwordShown
                enabled: !root.busy
                label: "Mật khẩu hiện tại"
                password: true
                enterKeyType: Qt.EnterKeyDone
                text: root.passwordText
                error: root.errorOf("password")
                onChanged: value => { root.passwordText = value; root.clearError("password") }
                onSubmitted: root.save()
            }
            AuthErrorText {
                width: parent.width
                visible: root.generalError !== ""
                message: root.generalError
            }
            KxPrimaryButton {
                objectName: "auth-submit"
                width: parent.width
                label: "Lưu và tiếp tục"
                size: KxButtonSize.large
                fullWidth: true
                buttonHeight: 50
                loading: root.busy
                action: root.busy ? null : () => root.save()
            }
            KxButtonBase {
                objectName: "auth-logout"
                anchors.horizontalCenter: parent.horizontalCenter
                label: "Đăng xuất"
                colors: KxButtonColors.plain
                size: KxButtonSize.small
                action: root.busy ? null : () => root.logout()
            }
        }
    }

    // A still picture of the home page behind the phone's dialog; nothing in it can be read or pressed.
    component FakeHomeBackdrop: Item {
        Accessible.ignored: true

        Column {
            x: 16
            y: 56
            width: parent.width - 32
            spacing: 12

            KxLogo { size: 22 }
            Rectangle {
                width: parent.width
                height: 200
                radius: 16
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "#ff2b1a45" }
                    GradientStop { position: 1; color: "#ff123a2a" }
                }
            }
            Row {
                spacing: 10
                Repeater {
                    model: 3
                    Rectangle {
                        width: (parent.parent.width - 20) / 3
                        height: 150
                        radius: 12
                        color: KxTheme.surface
                    }
                }
            }
        }
    }
}
