import QtQuick
import Tavirelo

// The card "Câu hỏi bí mật": the question in use, a suggested question or one of the user's own, its answer
// and the current password. While the question loads, placeholders; a failed load offers "Thử lại". Saving
// empties the answer and the password and fetches the question again, which picks the shown question anew.
AccountCard {
    id: root

    property string customText
    property string answerText
    property string passwordText
    // The question picked: a suggestion's index, -1 for the user's own, null until the question has come.
    property var selected: null
    property bool busy: false
    property var life: ({ alive: true })

    readonly property var info: infoWatch.hasValue ? infoWatch.value : null
    readonly property var questions: info ? info.questions : []
    readonly property bool failed: infoWatch.error !== "" && !infoWatch.loading

    objectName: "security-question-form"
    title: "Câu hỏi bí mật"

    Component.onDestruction: life.alive = false

    Watch { id: infoWatch; provider: "securityQuestionInfoProvider" }
    AccountFormErrors { id: errors }

    // The shown question is derived from the first fresh answer, and again from the one after a save.
    Connections {
        target: infoWatch
        function onStateChanged() { root.choose() }
    }
    Component.onCompleted: choose()

    function choose() {
        if (selected !== null || !info || infoWatch.loading)
            return
        const choice = SecurityQuestion.initialChoice(info.question, questions)
        selected = choice.index
        if (choice.customText !== "")
            customText = choice.customText
    }

    function pick(index) {
        if (busy)
            return
        selected = index
        errors.clearField("question")
    }

    function chosenQuestion() {
        const index = selected === null ? 0 : selected
        return index === -1 || index >= questions.length ? customText : questions[index]
    }

    function submit() {
        if (busy)
            return
        forceActiveFocus()
        const question = chosenQuestion()
        const found = SecurityQuestion.validate(answerText, passwordText, question)
        errors.show(found)
        if (errors.hasFieldErrors(found))
            return
        busy = true
        const life = root.life
        SecurityQuestion.submit(root, question, answerText, passwordText).then(result => {
            if (!life.alive)
                return
            busy = false
            errors.show(result.errors)
            if (result.message !== "") {
                answerText = ""
                passwordText = ""
                errors.success = result.message
                selected = null
            }
        })
    }

    Column {
        objectName: "sq-loading"
        visible: !root.info && !root.failed
        spacing: root.style.gap
        Accessible.role: Accessible.StaticText
        Accessible.name: "Đang tải câu hỏi bí mật"

        KxSkeleton { width: parent.width; height: 48; radius: 12 }
        KxSkeleton { width: parent.width; height: root.style.fieldHeight; radius: root.style.fieldRadius }
        KxSkeleton { width: parent.width; height: root.style.fieldHeight; radius: root.style.fieldRadius }
    }
    KxFailureState {
        visible: root.failed
        layout: root.style.desktop ? "desktop" : "phone"
        failure: infoWatch.failure
        failedTitle: "Không tải được câu hỏi bí mật"
        networkTitle: "Không có kết nối mạng"
        retryAction: () => infoWatch.invalidate()
    }
    AccountStack {
        visible: root.info !== null && !root.failed
        spacing: root.style.gap

        KxText {
            text: "App không còn gửi email lấy lại mật khẩu. Nếu quên mật khẩu, bạn sẽ trả lời câu hỏi này để đặt mật khẩu mới."
            wrapMode: Text.Wrap
            textStyle: KxTextStyle { size: 14; lineHeight: 1.5; color: KxTheme.textMuted }
        }
        CurrentQuestion {
            question: root.info && root.info.question !== null ? root.info.question : ""
        }
        Column {
            spacing: 6

            KxText {
                text: "Câu hỏi"
                textStyle: KxTextStyle { weight: root.style.labelWeight; size: root.style.labelSize; color: KxTheme.textMuted }
                Accessible.ignored: true
            }
            QuestionPicker {
                width: parent.width
                enabled: !root.busy
                questions: root.questions
                selected: root.selected === null ? 0 : root.selected
                fieldHeight: root.style.fieldHeight
                fontSize: 14
                onChanged: value => root.pick(value)
            }
        }
        AccountField {
            objectName: "sq-custom"
            style: root.style
            visible: root.selected === -1
            enabled: !root.busy
            label: "Câu hỏi tự đặt"
            hint: "Nhập câu hỏi của bạn"
            maximumLength: 200
            text: root.customText
            error: errors.errorOf("question")
            onChanged: value => { root.customText = value; errors.clearField("question") }
            onSubmitted: answerField.focusInput()
        }
        AccountNotice {
            objectName: "sq-question-error"
            visible: root.selected !== -1 && errors.errorOf("question") !== ""
            text: errors.errorOf("question")
        }
        AccountField {
            id: answerField
            objectName: "sq-answer"
            style: root.style
            enabled: !root.busy
            label: "Câu trả lời"
            hint: "Ít nhất 3 ký tự"
            maximumLength: 200
            text: root.answerText
            error: errors.errorOf("answer")
            onChanged: value => { root.answerText = value; errors.clearField("answer") }
            onSubmitted: passwordField.focusInput()
        }
        AccountNote {
            text: "Không phân biệt hoa thường và dấu. Chọn câu trả lời người quen khó đoán."
        }
        AccountField {
            id: passwordField
            objectName: "sq-password"
            style: root.style
            enabled: !root.busy
            label: "Mật khẩu hiện tại"
            password: true
            enterKeyType: Qt.EnterKeyDone
            text: root.passwordText
            error: errors.errorOf("current")
            onChanged: value => { root.passwordText = value; errors.clearField("current") }
            onSubmitted: root.submit()
        }
        AccountNotice {
            visible: errors.success !== ""
            ok: true
            text: errors.success
        }
        AccountNotice {
            visible: errors.general !== ""
            text: errors.general
        }
        AccountSubmitButton {
            style: root.style
            buttonName: "sq-submit"
            label: "Lưu câu hỏi bí mật"
            busy: root.busy
            action: () => root.submit()
        }
    }

    // The question in use: a gold-brown frame around it, or the plain field frame and the note that none is set.
    component CurrentQuestion: Rectangle {
        id: box

        property string question

        objectName: "sq-current"
        implicitHeight: lines.implicitHeight + 24
        radius: root.style.fieldRadius
        color: KxTheme.surface
        border.width: 1
        border.color: question !== "" ? KxTheme.goldBorder : KxTheme.border

        Column {
            id: lines
            x: 14
            y: 12
            width: box.width - 28
            spacing: 4

            KxText {
                objectName: "sq-current-caption"
                width: parent.width
                text: box.question !== "" ? "Câu hỏi đang dùng" : "Chưa đặt câu hỏi bí mật"
                wrapMode: Text.Wrap
                textStyle: KxTextStyle { size: 12; color: KxTheme.textMuted }
            }
            KxText {
                objectName: "sq-current-question"
                width: parent.width
                visible: box.question !== ""
                text: box.question
                wrapMode: Text.Wrap
                textStyle: KxTextStyle { weight: 700; size: 15 }
            }
        }
    }
}
