import QtQuick
import Tavirelo

// The page "/doi-mat-khau", where the sign-in redirect keeps an account that signed in with a temporary
// password. Phone and desktop change the password here (the redirect then moves on); a TV cannot, so it
// says where to do it and asks the service again on request. Signing out is the other way out.
Item {
    id: root

    property var routeState: ({})

    objectName: "force-password-screen"

    property bool busy: false
    // Set by the TV's re-check.
    property string notice
    property string generalError
    property var life: ({ alive: true })

    Component.onDestruction: life.alive = false

    function logout() {
        if (busy)
            return
        busy = true
        generalError = ""
        const life = root.life
        SessionActions.logout(root).then(error => {
            if (!life.alive)
                return
            busy = false
            generalError = error
        })
    }

    function recheck() {
        if (busy)
            return
        busy = true
        notice = ""
        const life = root.life
        SessionActions.revalidate(root).then(() => {
            if (!life.alive)
                return
            busy = false
            notice = "Tài khoản vẫn chưa đổi mật khẩu. Đổi trên điện thoại hoặc máy tính rồi thử lại."
        })
    }

    LayoutSwitch {
        anchors.fill: parent
        phone: page
        desktop: page
        tv: tvPage
    }

    Component {
        id: page

        AuthPage {
            id: frame
            readonly property bool desktop: KxLayout.layout === "desktop"

            maximumWidth: desktop ? 460 : Infinity
            leftPadding: 20
            rightPadding: 20
            topPadding: desktop ? 48 : 40
            bottomPadding: 24
            gap: 18
            footer: foot

            property Item foot: Column {
                spacing: 8
                AuthErrorText {
                    width: parent.width
                    visible: root.generalError !== ""
                    message: root.generalError
                }
                KxButtonBase {
                    objectName: "force-pw-logout"
                    anchors.horizontalCenter: parent.horizontalCenter
                    label: "Đăng xuất"
                    colors: KxButtonColors.plain
                    size: KxButtonSize.small
                    action: root.busy ? null : () => root.logout()
                }
            }

            AuthIconTile { icon: AuthIcons.lockKey }
            Column {
                spacing: 10
                KxText {
                    width: parent.width
                    text: "Đặt mật khẩu mới"
                    wrapMode: Text.Wrap
                    textStyle: frame.desktop ? AuthText.headingDesktop : AuthText.headingBold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                KxText {
                    width: parent.width
                    text: "Quản trị viên vừa đặt mật khẩu tạm cho tài khoản này. Hãy đặt mật khẩu mới để tiếp tục dùng app. \"Mật khẩu hiện tại\" là mật khẩu tạm bạn vừa dùng để đăng nhập."
                    wrapMode: Text.Wrap
                    textStyle: AuthText.body155
                }
            }
            ChangePasswordForm {
                objectName: "force-pw-form"
                style: AccountFormStyle.of(frame.desktop)
                confirmation: true
            }
            SupportLinks {
                intro: "Không nhớ mật khẩu tạm? Nhắn nhóm hỗ trợ để quản trị đặt lại."
                boxed: true
            }
        }
    }

    Component {
        id: tvPage

        AuthBackScope {
            Rectangle {
                anchors.fill: parent
                color: KxTheme.background
            }
            TvScaledCanvas {
                anchors.fill: parent

                Flickable {
                    id: scroll
                    anchors.fill: parent
                    contentHeight: Math.max(height, column.implicitHeight + 96)

                    Column {
                        id: column
                        width: Math.min(900, scroll.width - 96)
                        x: (scroll.width - width) / 2
                        y: (scroll.contentHeight - implicitHeight) / 2
                        spacing: 20

                        AuthIconTile { icon: AuthIcons.lockKey; size: 80 }
                        KxText {
                            width: column.width
                            text: "Cần đổi mật khẩu"
                            wrapMode: Text.Wrap
                            textStyle: KxTextStyle { weight: 800; size: 34; lineHeight: 1.2 }
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        KxText {
                            width: column.width
                            text: "Quản trị viên vừa đặt mật khẩu tạm cho tài khoản này. TV không đổi được mật khẩu: hãy mở app TAVIRELO trên điện thoại hoặc máy tính, đăng nhập bằng mật khẩu tạm và đặt mật khẩu mới. Xong thì chọn \"Tôi đã đổi, kiểm tra lại\"."
                            wrapMode: Text.Wrap
                            textStyle: KxTextStyle { size: 20; lineHeight: 1.45; color: KxTheme.textMuted }
                        }
                        KxText {
                            objectName: "force-pw-notice"
                            width: column.width
                            visible: root.notice !== ""
                            text: root.notice
                            wrapMode: Text.Wrap
                            textStyle: KxTextStyle { weight: 600; size: 18; color: KxTheme.goldHover }
                            Accessible.role: Accessible.AlertMessage
                            Accessible.name: text
                        }
                        KxText {
                            objectName: "auth-error"
                            width: column.width
                            visible: root.generalError !== ""
                            text: root.generalError
                            wrapMode: Text.Wrap
                            textStyle: KxTextStyle { weight: 600; size: 18; color: KxTheme.error }
                            Accessible.role: Accessible.AlertMessage
                            Accessible.name: text
                        }
                        TvActions {
                            width: column.width
                            KxTvButton {
                                objectName: "force-pw-recheck"
                                label: "Tôi đã đổi, kiểm tra lại"
                                autofocus: true
                                action: root.busy ? null : () => root.recheck()
                            }
                            KxTvButton {
                                objectName: "force-pw-logout"
                                label: "Đăng xuất"
                                action: root.busy ? null : () => root.logout()
                            }
                        }
                        SupportLinks {
                            width: column.width
                            intro: "Không nhớ mật khẩu tạm? Nhắn nhóm hỗ trợ:"
                            boxed: true
                        }
                    }
                }
            }
        }
    }
}
