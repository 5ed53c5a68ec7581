import QtQuick
import Tavirelo

// The recovery route "/quen-mat-khau": the e-mail, the answer to the security question, then a new
// password, after which the user is signed in with it. Phone and desktop show the steps (on the desktop in
// a column at most 420 wide); the TV layout sends the user to another device.
FocusScope {
    id: screen

    property var routeState: ({})
    readonly property var router: routerWatch.hasValue ? routerWatch.value : null

    Watch { id: routerWatch; provider: "routerProvider" }

    ForgotPasswordFlow {
        id: flow
        view: screen
        router: screen.router
    }

    LayoutSwitch {
        anchors.fill: parent
        focus: true
        phone: Component { StepPage {} }
        desktop: Component { StepPage { maximumWidth: 420 } }
        tv: Component {
            TvAuthElsewhere {
                title: "Quên mật khẩu"
                message: "TV không gõ chữ tiện được. Hãy mở app TAVIRELO trên điện thoại hoặc máy tính, chọn \"Quên mật khẩu\" và trả lời câu hỏi bí mật để đặt mật khẩu mới. Xong thì quay lại TV và đăng nhập bằng mã QR hoặc bằng mật khẩu mới."
                supportIntro: "Không nhớ câu trả lời? Nhắn nhóm hỗ trợ:"
            }
        }
    }

    component StepPage: AuthPage {
        id: page

        // Within the steps a back request goes one step back; at step 1, or while busy, it leaves.
        stepBack: () => !flow.back()
        footer: KxText {
            text: "Đổi mật khẩu xong, mọi thiết bị khác đang đăng nhập sẽ bị đăng xuất và nhận thông báo."
            wrapMode: Text.Wrap
            textStyle: AuthText.note
        }

        Item {
            implicitHeight: backButton.height
            KxIconButton {
                id: backButton
                objectName: "auth-back"
                icon: KxIcons.back
                label: "Quay lại"
                action: () => page.back()
            }
        }
        Item {
            implicitHeight: 72
            KxLogoMark {
                size: 72
                radius: 16
                semanticLabel: "TAVIRELO"
            }
        }
        StepBar {}

        // Step 1: the e-mail.
        Column {
            visible: flow.step === 1
            spacing: 16

            Heading { text: "Quên mật khẩu" }
            Paragraph { text: "Nhập email đã đăng ký. Bạn sẽ trả lời câu hỏi bí mật đã đặt để lấy lại tài khoản." }
            KxTextField {
                objectName: "auth-field-email"
                width: parent.width
                enabled: !flow.busy
                label: "Email"
                hint: "ban@vidu.vn"
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                enterKeyType: Qt.EnterKeyDone
                text: flow.email
                error: flow.fieldErrors.email || ""
                onChanged: value => flow.edit("email", value)
                onSubmitted: flow.continueFromEmail()
            }
            GeneralError {}
            SubmitButton {
                label: "Tiếp tục"
                action: () => flow.continueFromEmail()
            }
        }

        // Step 2: the answer, checked by the service only with the new password.
        Column {
            visible: flow.step === 2
            spacing: 16

            Heading { text: "Trả lời câu hỏi bí mật" }
            Rectangle {
                objectName: "auth-forgot-question"
                width: parent.width
                implicitHeight: questionText.implicitHeight + 28
                radius: 12
                color: KxTheme.surfaceLow
                border.width: 1
                border.color: KxTheme.border

                KxText {
                    id: questionText
                    x: 14
                    y: 14
                    width: parent.width - 28
                    text: flow.question
                    wrapMode: Text.Wrap
                    textStyle: KxTextStyle { weight: 700; size: 15; lineHeight: 1.45 }
                }
            }
            KxTextField {
                objectName: "auth-field-answer"
                width: parent.width
                label: "Câu trả lời"
                enterKeyType: Qt.EnterKeyDone
                text: flow.answer
                error: flow.fieldErrors.answer || flow.answerError
                onChanged: value => flow.edit("answer", value)
                onSubmitted: flow.continueFromAnswer()
            }
            Note { text: "Không phân biệt chữ hoa, chữ thường và dấu." }
            SubmitButton {
                label: "Tiếp tục"
                action: () => flow.continueFromAnswer()
            }
            Paragraph {
                text: "Không nhớ câu trả lời, hoặc tài khoản cũ chưa đặt câu hỏi? Nhắn hỗ trợ ở nhóm Facebook/Zalo, kèm mã đơn PayOS gần nhất để quản trị xác minh."
            }
            SupportLinks {
                width: parent.width
                boxed: false
            }
        }

        // Step 3: the new password.
        Column {
            visible: flow.step === 3
            spacing: 16

            Heading { text: "Đặt mật khẩu mới" }
            Paragraph { text: "Hãy đặt mật khẩu mới cho " + flow.email.trim() + "." }
            KxTextField {
                objectName: "auth-field-password"
                width: parent.width
                enabled: !flow.busy
                label: "Mật khẩu mới"
                hint: "Ít nhất 8 ký tự"
                password: true
                enterKeyType: Qt.EnterKeyNext
                text: flow.password
                error: flow.fieldErrors.password || ""
                onChanged: value => flow.edit("password", value)
                onSubmitted: confirmation.input.forceActiveFocus()
            }
            KxTextField {
                id: confirmation
                objectName: "auth-field-password2"
                width: parent.width
                enabled: !flow.busy
                label: "Nhập lại mật khẩu mới"
                password: true
                enterKeyType: Qt.EnterKeyDone
                text: flow.password2
                error: flow.fieldErrors.password2 || ""
                onChanged: value => flow.edit("password2", value)
                onSubmitted: flow.reset()
            }
            GeneralError {}
            SubmitButton {
                label: "Đổi mật khẩu và đăng nhập"
                action: () => flow.reset()
            }
            Item {
                width: parent.width
                implicitHeight: restart.implicitHeight
                KxTextButton {
                    id: restart
                    objectName: "auth-restart"
                    anchors.horizontalCenter: parent.horizontalCenter
                    label: "Xem lại từ đầu"
                    action: flow.busy ? null : () => flow.restart()
                }
            }
        }
    }

    // Three equal segments; those up to the current step are gold with bright labels.
    component StepBar: Row {
        id: bar
        readonly property var labels: ["Email", "Câu hỏi bí mật", "Mật khẩu mới"]

        objectName: "auth-step-bar"
        spacing: 8

        Accessible.role: Accessible.ProgressBar
        Accessible.name: "Các bước, đang ở bước " + flow.step + " trên 3: " + labels[flow.step - 1]

        Repeater {
            model: bar.labels

            Column {
                required property int index
                required property string modelData
                readonly property bool reached: index < flow.step

                width: (bar.width - 2 * bar.spacing) / 3
                spacing: 6

                Rectangle {
                    width: parent.width
                    height: 4
                    radius: 2
                    color: reached ? KxTheme.gold : KxTheme.border
                }
                KxText {
                    width: parent.width
                    text: modelData
                    elide: Text.ElideRight
                    textStyle: KxTextStyle {
                        weight: 600
                        size: 12
                        color: reached ? KxTheme.textPrimary : KxTheme.textMuted
                    }
                }
            }
        }
    }

    component Heading: KxText {
        width: parent.width
        wrapMode: Text.Wrap
        textStyle: AuthText.heading
        Accessible.role: Accessible.Heading
    }

    component Paragraph: KxText {
        width: parent.width
        wrapMode: Text.Wrap
        textStyle: AuthText.body155
    }

    component Note: KxText {
        width: parent.width
        wrapMode: Text.Wrap
        textStyle: AuthText.note
    }

    component GeneralError: AuthErrorText {
        width: parent.width
        visible: message !== ""
        message: flow.generalError
    }

    component SubmitButton: KxPrimaryButton {
        objectName: "auth-submit"
        width: parent.width
        size: KxButtonSize.large
        fullWidth: true
        buttonHeight: 50
        loading: flow.busy
    }
}
