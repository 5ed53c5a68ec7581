import QtQuick
import QtQuick.Templates as T
import Tavirelo

// The one form of sign-in and registration. The phone and desktop layouts show the same state: the mode
// (switched in place by the tabs or the inline link), the typed texts, the chosen security question, the
// message of each field and one general error. A submission checks every field at once and sends nothing
// while a message stands; while it runs, the fields, the tabs and the links are inert. On the TV layout a
// TV signs in by code instead.
Item {
    id: root

    property string mode: "login"

    objectName: "auth-form-view"

    property string nameText
    property string emailText
    property string passwordText
    property string questionText
    property string answerText
    // The index of the suggested question chosen, or -1 for a question of the user's own.
    property int selectedQuestion: 0
    property bool busy: false
    // Field key → message; a key may be present without a message.
    property var fieldErrors: ({})
    property string generalError
    // Shared with the answers of requests still running, which must not touch a view that is gone.
    property var life: ({ alive: true })

    readonly property bool signIn: mode === "login"
    readonly property var router: routerWatch.hasValue ? routerWatch.value : null
    readonly property string signOutNotice: signIn && noticeWatch.hasValue ? noticeWatch.value : ""
    // The service's suggestions once known; the built-in ones until then, or when they cannot be had.
    readonly property var questions: questionsWatch.hasValue ? questionsWatch.value : SignInFlow.builtInQuestions
    readonly property string chosenQuestion: selectedQuestion !== -1 && selectedQuestion < questions.length
                                             ? questions[selectedQuestion] : questionText

    Watch { id: routerWatch; provider: "routerProvider" }
    Watch { id: noticeWatch; provider: "signOutNoticeProvider" }
    Watch { id: questionsWatch; provider: root.signIn ? "" : "suggestedQuestionsProvider" }

    Component.onDestruction: life.alive = false

    function errorOf(key) {
        return fieldErrors[key] || ""
    }

    // A change of a field's text removes its message and the general error.
    function edited(key) {
        if (errorOf(key) !== "") {
            const next = Object.assign({}, fieldErrors)
            delete next[key]
            fieldErrors = next
        }
        if (generalError !== "")
            generalError = ""
    }

    function switchMode(next) {
        if (busy || next === mode)
            return
        mode = next
        fieldErrors = ({})
        generalError = ""
    }

    function chooseQuestion(value) {
        selectedQuestion = value
        if (errorOf("question") !== "") {
            const next = Object.assign({}, fieldErrors)
            delete next.question
            fieldErrors = next
        }
    }

    function passwordMessage(password) {
        if (password === "")
            return "Vui lòng nhập mật khẩu."
        if (password.length > 200)
            return "Mật khẩu tối đa 200 ký tự."
        return ""
    }

    function validate() {
        if (signIn)
            return { email: AuthValidators.login(emailText), password: passwordMessage(passwordText) }
        return {
            name: AuthValidators.name(nameText),
            email: AuthValidators.email(emailText),
            password: AuthValidators.newPassword(passwordText),
            question: AuthValidators.question(chosenQuestion),
            answer: AuthValidators.answer(answerText)
        }
    }

    // A refusal of the registration ({field, text}, or none when signed in) as the general error's text:
    // a field's refusal stands under that field only.
    function registrationError(refusal) {
        if (!refusal)
            return ""
        if (refusal.field === "")
            return refusal.text
        const next = Object.assign({}, fieldErrors)
        next[refusal.field] = refusal.text
        fieldErrors = next
        return ""
    }

    function submit() {
        if (busy)
            return
        const errors = validate()
        fieldErrors = errors
        generalError = ""
        if (Object.keys(errors).some(key => errors[key] !== ""))
            return
        busy = true
        const life = root.life
        const finish = error => {
            if (!life.alive)
                return
            busy = false
            if (error === "")
                SignInFlow.goAfterSignIn(root, router)
            else
                generalError = error
        }
        if (signIn) {
            SignInFlow.submitLogin(root, router, SignInFlow.currentFrom(root), emailText, passwordText).then(finish)
        } else {
            SignInFlow.submitRegistration(root, nameText, emailText, passwordText, chosenQuestion, answerText)
                .then(refusal => finish(life.alive ? registrationError(refusal) : ""))
        }
    }

    function openForgot() {
        if (!busy && router)
            router.push(SignInFlow.pathWithFrom("/quen-mat-khau", SignInFlow.currentFrom(root)), null)
    }

    LayoutSwitch {
        anchors.fill: parent
        phone: phoneLayout
        desktop: desktopLayout
        tv: tvLayout
    }

    Component {
        id: tvLayout
        TvLoginScreen {}
    }

    Component {
        id: phoneLayout

        AuthPage {
            topPadding: root.signIn ? 72 : 32
            padding: 20
            gap: 20
            footer: root.signIn ? deviceInfo : null

            property Item deviceInfo: DeviceInfoBox {}

            Column {
                spacing: 10
                KxLogo { size: 30 }
                KxText {
                    width: parent.width
                    text: root.signIn ? "Chào mừng trở lại" : "Tạo tài khoản mới"
                    wrapMode: Text.Wrap
                    textStyle: AuthText.headingBold
                }
                KxText {
                    width: parent.width
                    text: "Dùng chung tài khoản với website tavirelo. Gói VIP đang có vẫn giữ nguyên."
                    wrapMode: Text.Wrap
                    textStyle: AuthText.body
                }
            }
            ModeTabs {}
            FormBody { fieldHeight: 50 }
        }
    }

    Component {
        id: desktopLayout

        AuthBackScope {
            id: desktop
            readonly property bool halves: width >= 840

            Rectangle {
                anchors.fill: parent
                color: KxTheme.background
            }

            Loader {
                anchors.fill: parent
                sourceComponent: desktop.halves ? halvesLayout : columnLayout
            }

            Component {
                id: halvesLayout

                Row {
                    BrandPanel {
                        width: parent.width / 2
                        height: parent.height
                    }
                    Flickable {
                        id: formScroll
                        width: parent.width / 2
                        height: parent.height
                        flickableDirection: Flickable.VerticalFlick
                        contentHeight: Math.max(height, halfForm.implicitHeight + 96)
                        clip: true

                        DesktopForm {
                            id: halfForm
                            width: Math.min(400, formScroll.width - 64)
                            x: (formScroll.width - width) / 2
                            y: (formScroll.contentHeight - implicitHeight) / 2
                        }
                    }
                }
            }

            Component {
                id: columnLayout

                Flickable {
                    id: columnScroll
                    flickableDirection: Flickable.VerticalFlick
                    contentHeight: column.implicitHeight + 48

                    Column {
                        id: column
                        width: columnScroll.width
                        spacing: 32

                        BrandPanel {
                            width: parent.width
                            height: Math.max(360, implicitHeight)
                        }
                        DesktopForm {
                            width: Math.min(400, column.width - 48)
                            x: (column.width - width) / 2
                        }
                    }
                }
            }

            KxIconButton {
                objectName: "auth-back"
                x: 16
                y: 16
                icon: KxIcons.back
                label: "Quay lại"
                action: () => desktop.back()
            }
        }
    }

    // The desktop form column: heading, the line that switches the mode, then the form.
    component DesktopForm: Column {
        objectName: "auth-form"
        spacing: 20

        KxText {
            width: parent.width
            text: root.signIn ? "Đăng nhập" : "Tạo tài khoản mới"
            wrapMode: Text.Wrap
            textStyle: AuthText.headingDesktop
        }
        Flow {
            width: parent.width
            KxText {
                text: root.signIn ? "Dùng tài khoản tavirelo đang có. Chưa có tài khoản? " : "Đã có tài khoản tavirelo? "
                textStyle: AuthText.body
            }
            InlineLink {
                objectName: "auth-switch-mode"
                text: root.signIn ? "Đăng ký" : "Đăng nhập"
                action: root.busy ? null : () => root.switchMode(root.signIn ? "register" : "login")
            }
        }
        FormBody {
            width: parent.width
            fieldHeight: 48
        }
    }

    // The part both layouts share: the signed-out notice, the fields, the security question (registration)
    // or the forgot link (sign-in), the general error, the submit button and, when signing in, the support
    // links.
    component FormBody: Column {
        id: body
        property real fieldHeight: 48

        spacing: 14

        AuthSignedOutNotice {
            width: body.width
            visible: root.signOutNotice !== ""
            message: root.signOutNotice
        }
        KxTextField {
            objectName: "auth-field-name"
            width: body.width
            visible: !root.signIn
            enabled: !root.busy
            label: "Tên hiển thị"
            hint: "Tên của bạn"
            minimumHeight: body.fieldHeight
            enterKeyType: Qt.EnterKeyNext
            text: root.nameText
            error: root.errorOf("name")
            onChanged: value => { root.nameText = value; root.edited("name") }
            onSubmitted: emailField.input.forceActiveFocus()
        }
        KxTextField {
            id: emailField
            objectName: "auth-field-email"
            width: body.width
            enabled: !root.busy
            label: "Email"
            hint: "ban@vidu.vn"
            minimumHeight: body.fieldHeight
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
            enterKeyType: Qt.EnterKeyNext
            text: root.emailText
            error: root.errorOf("email")
            onChanged: value => { root.emailText = value; root.edited("email") }
            onSubmitted: passwordField.input.forceActiveFocus()
        }
        KxTextField {
            id: passwordField
            objectName: "auth-field-password"
            width: body.width
            enabled: !root.busy
            label: "Mật khẩu"
            hint: "Ít nhất 8 ký tự"
            password: true
            minimumHeight: body.fieldHeight
            enterKeyType: root.signIn ? Qt.EnterKeyDone : Qt.EnterKeyNext
            text: root.passwordText
            error: root.errorOf("password")
            onChanged: value => { root.passwordText = value; root.edited("password") }
            onSubmitted: {
                if (root.signIn)
                    root.submit()
                else
                    questionBlock.focusFirst()
            }
        }
        SecurityQuestionBlock {
            id: questionBlock
            width: body.width
            visible: !root.signIn
            fieldHeight: body.fieldHeight
        }
        Item {
            width: body.width
            height: forgot.implicitHeight
            visible: root.signIn

            KxTextButton {
                id: forgot
                objectName: "auth-forgot"
                anchors.right: parent.right
                label: "Quên mật khẩu?"
                action: root.busy ? null : () => root.openForgot()
            }
        }
        AuthErrorText {
            width: body.width
            visible: root.generalError !== ""
            message: root.generalError
        }
        KxPrimaryButton {
            objectName: "auth-submit"
            width: body.width
            label: root.signIn ? "Đăng nhập" : "Tạo tài khoản"
            size: KxButtonSize.large
            fullWidth: true
            buttonHeight: 50
            loading: root.busy
            action: () => root.submit()
        }
        // The links hide themselves when no channel is configured.
        Loader {
            width: body.width
            active: root.signIn
            visible: active && item.visible
            sourceComponent: SupportLinks {
                intro: "Cần giúp đăng nhập? Nhắn nhóm hỗ trợ:"
                boxed: false
            }
        }
    }

    // Registration's security question: a bordered box with its title on the top border, holding the
    // picker (or, for a question of one's own, its field), the answer field and a note.
    component SecurityQuestionBlock: Item {
        id: block
        property real fieldHeight: 48
        readonly property bool custom: root.selectedQuestion === -1

        function focusFirst() {
            if (custom)
                customField.input.forceActiveFocus()
            else
                picker.forceActiveFocus()
        }

        implicitHeight: visible ? frame.y + frame.height : 0

        Rectangle {
            id: frame
            y: title.height / 2
            width: block.width
            height: inner.implicitHeight + 32 + title.height / 2
            radius: 12
            color: KxTheme.transparent
            border.width: 1
            border.color: KxTheme.border

            Column {
                id: inner
                x: 14
                y: 16 + title.height / 2
                width: frame.width - 28
                spacing: 8

                KxText {
                    text: "Câu hỏi"
                    textStyle: AuthText.label
                }
                QuestionPicker {
                    id: picker
                    width: inner.width
                    enabled: !root.busy
                    questions: root.questions
                    selected: root.selectedQuestion
                    fieldHeight: block.fieldHeight
                    onChanged: value => root.chooseQuestion(value)
                }
                KxTextField {
                    id: customField
                    objectName: "auth-field-question"
                    width: inner.width
                    visible: block.custom
                    enabled: !root.busy
                    semanticLabel: "Câu hỏi tự đặt"
                    hint: "Nhập câu hỏi của bạn"
                    minimumHeight: block.fieldHeight
                    enterKeyType: Qt.EnterKeyNext
                    text: root.questionText
                    error: root.errorOf("question")
                    onChanged: value => { root.questionText = value; root.edited("question") }
                    onSubmitted: answerField.input.forceActiveFocus()
                }
                AuthErrorText {
                    objectName: "auth-question-error"
                    width: inner.width
                    visible: !block.custom && message !== ""
                    message: root.errorOf("question")
                }
                KxText {
                    topPadding: 4
                    text: "Câu trả lời"
                    textStyle: AuthText.label
                }
                KxTextField {
                    id: answerField
                    objectName: "auth-field-answer"
                    width: inner.width
                    enabled: !root.busy
                    semanticLabel: "Câu trả lời"
                    hint: "Ít nhất 3 ký tự"
                    minimumHeight: block.fieldHeight
                    enterKeyType: Qt.EnterKeyDone
                    text: root.answerText
                    error: root.errorOf("answer")
                    onChanged: value => { root.answerText = value; root.edited("answer") }
                    onSubmitted: root.submit()
                }
                KxText {
                    width: inner.width
                    text: "Chọn câu trả lời người quen khó đoán, không có trên Facebook. Không phân biệt hoa thường và dấu."
                    wrapMode: Text.Wrap
                    textStyle: AuthText.note
                }
            }
        }

        // The title sits on the border, on the page's colour so that the line stops at it.
        Rectangle {
            id: title
            x: 12
            width: titleText.implicitWidth + 12
            height: titleText.implicitHeight
            color: KxTheme.background

            KxText {
                id: titleText
                x: 6
                text: "Câu hỏi bí mật (dùng khi quên mật khẩu)"
                textStyle: KxTextStyle { weight: 600; size: 13; lineHeight: 1.4; color: KxTheme.gold }
            }
        }
    }

    // The phone's two segments for the mode.
    component ModeTabs: Rectangle {
        implicitHeight: 46
        radius: 12
        color: KxTheme.surfaceLow
        border.width: 1
        border.color: KxTheme.border

        Accessible.role: Accessible.PageTabList
        Accessible.name: "Chọn đăng nhập hoặc đăng ký"

        Row {
            anchors.fill: parent
            anchors.margins: 4

            Repeater {
                model: [{ mode: "login", label: "Đăng nhập" }, { mode: "register", label: "Đăng ký" }]

                T.AbstractButton {
                    id: tab
                    required property var modelData
                    readonly property bool current: root.mode === modelData.mode

                    objectName: "auth-tab-" + modelData.mode
                    width: parent.width / 2
                    height: parent.height
                    enabled: !root.busy
                    focusPolicy: Qt.StrongFocus
                    onClicked: root.switchMode(modelData.mode)

                    background: Rectangle {
                        radius: 9
                        color: tab.current ? KxTheme.gold : KxTheme.transparent
                        border.width: tab.visualFocus ? 2 : 0
                        border.color: KxTheme.goldHover
                    }
                    contentItem: KxText {
                        text: tab.modelData.label
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        textStyle: KxTextStyle {
                            weight: 700
                            size: 14
                            color: tab.current ? KxTheme.textOnGold : KxTheme.textMuted
                        }
                    }

                    Accessible.role: Accessible.PageTab
                    Accessible.name: modelData.label
                    Accessible.selected: current
                }
            }
        }
    }

    // The phone page's footer: the rule of one device a kind.
    component DeviceInfoBox: Rectangle {
        implicitHeight: info.implicitHeight + 28
        radius: 12
        color: KxTheme.surfaceLow
        border.width: 1
        border.color: KxTheme.border

        Row {
            x: 14
            y: 14
            width: parent.width - 28
            spacing: 12

            KxIcon {
                svg: KxIcons.phone
                size: 20
                color: KxTheme.gold
            }
            KxText {
                id: info
                width: parent.width - 32
                text: "Mỗi tài khoản dùng tối đa 3 thiết bị: 1 điện thoại, 1 TV, 1 máy tính. Đăng nhập trên TV: mở app trên TV, quét mã QR bằng điện thoại này."
                wrapMode: Text.Wrap
                textStyle: AuthText.small
            }
        }
    }

    // The desktop's dark panel with the logo and the tagline.
    component BrandPanel: Rectangle {
        id: panel
        objectName: "auth-brand-panel"
        readonly property real markSize: Math.max(120, Math.min(300, 0.7 * width))

        implicitHeight: brand.implicitHeight + 96
        color: KxTheme.surfaceLow

        Column {
            id: brand
            anchors.centerIn: parent
            width: Math.min(380, panel.width - 48)
            spacing: 24

            KxLogoMark {
                anchors.horizontalCenter: parent.horizontalCenter
                size: panel.markSize
                radius: panel.markSize * 0.22
                semanticLabel: "TAVIRELO"
            }
            KxText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Phim Trung và anime Nhật bản 4K, thuyết minh, phụ đề Việt. Tải về xem không cần mạng."
                wrapMode: Text.Wrap
                textStyle: AuthText.body155
            }
        }
    }

    // A link inside a line of text: gold, lighter while hovered or focused; without an action it is inert.
    component InlineLink: KxText {
        id: link
        property var action: null
        readonly property bool active: action !== null

        textStyle: KxTextStyle {
            size: 14
            lineHeight: 1.5
            weight: 600
            color: link.active && (hover.hovered || link.activeFocus) ? KxTheme.goldHover : KxTheme.gold
        }
        activeFocusOnTab: active

        function activate() {
            if (active)
                action()
        }

        Keys.onPressed: event => {
            if (KxFocus.isActivationKey(event.key, event.modifiers)) {
                link.activate()
                event.accepted = true
            }
        }
        TapHandler {
            enabled: link.active
            onTapped: link.activate()
        }
        HoverHandler {
            id: hover
            enabled: link.active
            cursorShape: Qt.PointingHandCursor
        }

        Accessible.role: Accessible.Link
        Accessible.name: text
        Accessible.onPressAction: activate()
    }
}
