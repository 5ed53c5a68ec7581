import QtQuick
import Tavirelo

// "/dang-nhap-tv", and what "/dang-nhap" shows on TV: the TV signs in by a code that a signed-in phone or
// computer approves. It shows the code, its QR code, the time left and how the approval stands, and goes
// home once signed in. Back returns to the page below, else home.
AuthBackScope {
    id: root

    property var routeState: ({})
    readonly property string tvSwitch: switchWatch.hasValue ? switchWatch.value : "loading"

    Watch { id: switchWatch; provider: "tvLoginSwitchProvider" }

    Rectangle {
        anchors.fill: parent
        color: KxTheme.background
    }

    TvScaledCanvas {
        anchors.fill: parent

        KxSpinner {
            anchors.centerIn: parent
            visible: root.tvSwitch === "loading"
            size: 36
            color: KxTheme.gold
            Accessible.name: "Đang tải"
        }

        // Switched off: the paused message and the way in with a password.
        Loader {
            anchors.centerIn: parent
            active: root.tvSwitch === "off"
            focus: active
            sourceComponent: Column {
                objectName: "tv-login-paused"
                spacing: 22

                KxStateMessage {
                    width: 640
                    height: implicitHeight
                    layout: "tv"
                    icon: KxIcons.lock
                    title: "Đăng nhập bằng mã đang tạm tắt"
                    detail: "Bạn vẫn đăng nhập được bằng email và mật khẩu."
                }
                TvAccountLoginButton {
                    anchors.horizontalCenter: parent.horizontalCenter
                    autofocus: true
                }
            }
        }

        Loader {
            anchors.fill: parent
            active: root.tvSwitch === "on"
            focus: active
            sourceComponent: flow
        }
    }

    Component {
        id: flow

        FocusScope {
            id: live

            TvLoginModel {
                id: login
                onSignedIn: {
                    if (root.router)
                        root.router.go("/")
                }
            }

            // Phase error: what failed, a retry and the way in with a password.
            Column {
                objectName: "tv-login-error"
                anchors.centerIn: parent
                visible: login.phase === "error"
                spacing: 22

                KxErrorState {
                    width: 640
                    height: implicitHeight
                    layout: "tv"
                    icon: login.networkError ? KxIcons.wifiOff : KxIcons.alert
                    title: "Không lấy được mã đăng nhập"
                    detail: login.errorText
                    retryAction: () => login.retry()
                }
                TvAccountLoginButton {
                    anchors.horizontalCenter: parent.horizontalCenter
                }
            }

            Row {
                id: columns
                visible: login.phase !== "error"
                x: 96
                y: 64
                width: parent.width - 2 * 96
                height: parent.height - 2 * 64
                spacing: 80

                Column {
                    width: columns.width - 420 - columns.spacing
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 18

                    KxLogo { size: 26 }
                    KxText {
                        width: parent.width
                        text: "Đăng nhập bằng điện thoại"
                        wrapMode: Text.Wrap
                        textStyle: KxTextStyle { weight: 800; size: 40; lineHeight: 1.15 }
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Column {
                        width: parent.width
                        spacing: 14
                        Repeater {
                            model: ["Mở app TAVIRELO trên điện thoại", "Vào Tài khoản › Đăng nhập TV",
                                    "Quét mã QR bên phải, hoặc nhập mã bên dưới"]
                            Row {
                                required property int index
                                required property string modelData
                                spacing: 14
                                Rectangle {
                                    width: 36
                                    height: 36
                                    radius: 18
                                    color: KxTheme.surfaceHigh
                                    KxText {
                                        anchors.centerIn: parent
                                        text: index + 1
                                        textStyle: KxTextStyle { weight: 800; size: 19; color: KxTheme.gold }
                                    }
                                }
                                KxText {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: modelData
                                    textStyle: KxTextStyle { size: 19; color: KxTheme.textSoft }
                                }
                            }
                        }
                    }
                    KxText {
                        text: "Mã đăng nhập"
                        textStyle: KxTextStyle { weight: 600; size: 16; color: KxTheme.textMuted }
                    }
                    KxSkeleton {
                        objectName: "tv-code-skeleton"
                        visible: login.code === ""
                        width: 400
                        height: 68
                        radius: 12
                    }
                    KxText {
                        visible: login.code === ""
                        text: "Đang lấy mã…"
                        textStyle: KxTextStyle { size: 16; color: KxTheme.textMuted }
                    }
                    Text {
                        objectName: "tv-code"
                        visible: login.code !== ""
                        width: parent.width
                        height: 64
                        text: login.codeDisplay
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 24
                        verticalAlignment: Text.AlignVCenter
                        font.family: "BeVietnamPro"
                        font.pixelSize: 64
                        font.weight: 800
                        font.letterSpacing: 10
                        color: KxTheme.textPrimary
                        Accessible.role: Accessible.StaticText
                        Accessible.name: login.codeSpoken
                    }
                    KxText {
                        objectName: "tv-countdown"
                        visible: login.code !== ""
                        text: "Mã đổi sau <b><font color=\"" + KxTheme.gold + "\">" + login.countdown + "</font></b>"
                        textFormat: Text.StyledText
                        textStyle: KxTextStyle { size: 18; color: KxTheme.textSoft }
                    }
                    KxText {
                        objectName: "tv-login-notice"
                        visible: login.notice !== ""
                        width: parent.width
                        text: login.notice
                        wrapMode: Text.Wrap
                        textStyle: KxTextStyle { size: 16; color: KxTheme.goldPale }
                    }
                    TvStatusLine {
                        objectName: "tv-login-status"
                        width: parent.width
                        busy: true
                        text: login.phase === "signingIn" || login.phase === "done" ? "Đã xác nhận, đang đăng nhập…"
                            : login.phase === "loading" ? "Đang lấy mã đăng nhập…"
                            : login.retrying ? "Mất kết nối, TV đang thử lại…"
                            : "Đang chờ xác nhận trên điện thoại"
                        icon: login.phase === "waiting" && login.retrying ? KxIcons.wifiOff : ""
                        colour: KxTheme.error
                    }
                }

                Column {
                    width: 420
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 18

                    TvQrBox {
                        anchors.horizontalCenter: parent.horizontalCenter
                        size: 340
                        radius: 24
                        label: "Mã QR đăng nhập"
                        payload: login.qrData
                        placeholder: Component {
                            KxSpinner { size: 36; color: KxTheme.gold; Accessible.name: "Đang tải" }
                        }
                    }
                    KxText {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: "Quét bằng app TAVIRELO, không phải camera thường"
                        textStyle: KxTextStyle { size: 18; color: KxTheme.textMuted }
                    }
                    TvAccountLoginButton {
                        anchors.horizontalCenter: parent.horizontalCenter
                        autofocus: login.phase !== "error"
                    }
                }
            }
        }
    }
}
