import QtQuick
import Tavirelo

// "/dang-nhap-tai-khoan-tv": the TV signs in with an e-mail (or user name) and a password typed on the
// remote's keyboard, one tile at a time. What was typed lives only as long as the page.
TvAuthShell {
    id: root
    objectName: "tv-account-login"

    property var routeState: ({})
    property string login
    property string password
    property bool busy: false
    property bool shown: true
    property Item passwordTile: null

    function editLogin() {
        if (busy)
            return
        TvTextEntry.show(root, login, 254, "Email hoặc tên đăng nhập",
                         { confirmLabel: "Xong", inserts: ["@gmail.com", "@yahoo.com", ".com"] }).then(text => {
            if (text === null || !root.shown)
                return
            root.login = text.trim()
            root.error = ""
            if (root.password !== "")
                submit.forceActiveFocus()
            else
                root.passwordTile.forceActiveFocus()
        })
    }

    function editPassword() {
        if (busy)
            return
        TvTextEntry.show(root, password, 200, "Mật khẩu", { confirmLabel: "Xong", secret: true }).then(text => {
            if (text === null || !root.shown)
                return
            root.password = text
            root.error = ""
            submit.forceActiveFocus()
        })
    }

    // The first failed rule's message, or "".
    function check() {
        const loginError = AuthValidators.login(login)
        if (loginError !== "")
            return loginError
        if (password === "")
            return "Vui lòng nhập mật khẩu."
        if (password.length > 200)
            return "Mật khẩu tối đa 200 ký tự."
        return ""
    }

    function signIn() {
        if (busy)
            return
        const failed = check()
        if (failed !== "") {
            error = failed
            return
        }
        busy = true
        error = ""
        SignInFlow.submitLogin(root, router, "", login, password).then(answer => {
            if (!root.shown)
                return
            root.busy = false
            root.error = answer
            if (answer === "")
                SignInFlow.goAfterSignIn(root, root.router)
        })
    }

    function backToCode() {
        if (busy || !router)
            return
        if (router.canPop)
            router.pop()
        else
            router.go("/dang-nhap-tv")
    }

    Component.onDestruction: shown = false

    title: "Đăng nhập bằng tài khoản"
    message: "Dùng email (hoặc tên đăng nhập) và mật khẩu đã đăng ký trên web hoặc app TAVIRELO. Chọn từng ô rồi bấm OK để gõ bằng remote; bàn phím rời cắm vào TV cũng gõ được."
    extra: Component {
        Column {
            spacing: 14
            TvInputTile {
                objectName: "tv-login-field-login"
                width: parent.width
                label: "Email hoặc tên đăng nhập"
                value: root.login
                hint: "Bấm OK để nhập"
                enabled: !root.busy
                autofocus: true
                action: () => root.editLogin()
            }
            TvInputTile {
                objectName: "tv-login-field-password"
                width: parent.width
                label: "Mật khẩu"
                value: TvTextEntry.masked(root.password)
                hint: "Bấm OK để nhập"
                enabled: !root.busy
                action: () => root.editPassword()
                Component.onCompleted: root.passwordTile = this
            }
        }
    }
    actions: [
        KxTvButton {
            id: submit
            objectName: "tv-login-submit"
            label: root.busy ? "Đang đăng nhập…" : "Đăng nhập"
            action: root.busy ? null : () => root.signIn()
        },
        KxTvButton {
            objectName: "tv-login-back-qr"
            label: "Đăng nhập bằng mã QR"
            action: root.busy ? null : () => root.backToCode()
        }
    ]
    support: Component {
        SupportLinks {
            intro: "Quên mật khẩu hoặc không đăng nhập được? Nhắn nhóm hỗ trợ:"
            boxed: true
        }
    }
}
