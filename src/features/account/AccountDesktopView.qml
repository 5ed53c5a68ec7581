import QtQuick
import QtQuick.Controls
import Tavirelo

// The account page on desktop: the heading, then the aside (who is signed in, VIP, cultivation, links,
// tools, support, sign-out) beside the tabs of the five previews, or above them when the content is
// narrower than 864. The selected tab lives as long as the view.
Flickable {
    id: root

    // accountSessionProvider's value.
    required property var session
    property string initialTab: "history"
    property string tab: initialTab

    readonly property var router: routerWatch.hasValue ? routerWatch.value : null
    readonly property var features: featuresWatch.hasValue ? featuresWatch.value : ({ offline: false, payments: false, shop: false, tvLogin: true })
    readonly property real pageWidth: Math.max(0, Math.min(1240, width - 64))
    readonly property bool sideBySide: pageWidth >= 864
    readonly property real asideWidth: !sideBySide ? pageWidth : pageWidth >= 1240 ? 320 : 280

    objectName: "account-desktop"
    contentHeight: column.implicitHeight + 60
    clip: true
    ScrollBar.vertical: ScrollBar {}

    function open(location) { nav.open(root.router, location) }

    Watch { id: routerWatch; provider: "routerProvider" }
    AccountNav { id: nav }
    Watch { id: featuresWatch; provider: "accountFeaturesProvider" }
    Watch { id: realmWatch; provider: "accountRealmProvider" }
    Watch { id: versionWatch; provider: "appVersionLabelProvider" }

    Column {
        id: column
        x: (root.width - width) / 2
        y: 20
        width: root.pageWidth
        spacing: 20

        Item {
            width: parent.width
            implicitHeight: 40

            KxIconButton {
                id: home
                icon: KxIcons.back
                label: "Về trang chủ"
                size: 40
                iconSize: 20
                color: KxTheme.textPrimary
                action: () => { if (root.router) root.router.go("/") }
            }
            KxText {
                anchors { left: home.right; leftMargin: 8; verticalCenter: parent.verticalCenter }
                text: "Tài khoản"
                font.pixelSize: 26
                font.weight: Font.ExtraBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }

        Grid {
            width: parent.width
            columns: root.sideBySide ? 2 : 1
            columnSpacing: 24
            rowSpacing: 24

            Column {
                id: aside
                objectName: "account-aside"
                width: root.asideWidth
                spacing: 16

                AccountUserHeader {
                    width: parent.width
                    user: root.session.user
                    avatarSize: 56
                    initialsSize: 20
                    openAction: () => root.open("/ho-so")
                }
                AccountVipCard {
                    width: parent.width
                    desktop: true
                    card: root.session.vip
                    openAction: location => root.open(location)
                }
                AccountRealmCard {
                    width: parent.width
                    desktop: true
                    realm: realmWatch.hasValue ? realmWatch.value : ({})
                    shop: root.features.shop
                    openAction: location => root.open(location)
                }
                AccountLinkList {
                    objectName: "account-settings-links"
                    width: parent.width
                    label: "Cài đặt tài khoản"
                    openAction: location => root.open(location)
                    links: [
                        { label: "Hồ sơ, đổi mật khẩu", icon: KxIcons.user, route: "/ho-so" },
                        { label: "Bảo mật", icon: KxIcons.shield, route: "/bao-mat" },
                        { label: "Cài đặt", icon: KxIcons.settings, route: "/cai-dat" }
                    ].concat(root.features.tvLogin ? [{ label: "Xác nhận đăng nhập TV", icon: KxIcons.qr, route: "/xac-nhan-tv" }] : [])
                }
                AccountLinkList {
                    width: parent.width
                    label: "Công cụ"
                    openAction: location => root.open(location)
                    links: nav.toolLinks(root, versionWatch.hasValue ? versionWatch.value : "")
                }
                SupportLinks {
                    width: parent.width
                    intro: "Cần hỗ trợ? Nhắn nhóm hỗ trợ TAVIRELO:"
                    boxed: true
                }
                AccountLogoutButton {
                    width: parent.width
                    action: () => nav.logout(root)
                }
            }

            Column {
                objectName: "account-tab-section"
                width: root.sideBySide ? root.pageWidth - root.asideWidth - 24 : root.pageWidth
                spacing: 16

                Column {
                    width: parent.width
                    spacing: 0

                    Flow {
                        width: parent.width
                        spacing: 6
                        Accessible.role: Accessible.PageTabList
                        Accessible.name: "Mục tài khoản"

                        Repeater {
                            model: AccountActions.tabs()

                            KxButtonBase {
                                required property var modelData
                                readonly property bool selected: root.tab === modelData.key

                                objectName: "account-tab-" + modelData.key
                                label: modelData.label
                                buttonHeight: 38
                                size: KxButtonSize.small
                                colors: selected ? ({ bg: KxTheme.surfaceHigh, fg: KxTheme.textPrimary, hoverBg: KxTheme.surfaceHigh })
                                                 : ({ bg: KxTheme.transparent, fg: KxTheme.textMuted, hoverBg: KxTheme.surface, hoverFg: KxTheme.textPrimary })
                                action: () => root.tab = modelData.key
                                Accessible.role: Accessible.PageTab
                                Accessible.selected: selected
                            }
                        }
                    }
                    Item { width: 1; height: 8 }
                    Rectangle { width: parent.width; height: 1; color: KxTheme.border }
                }
                AccountDesktopPane {
                    width: parent.width
                    tab: root.tab
                    openAction: location => root.open(location)
                }
            }
        }
    }
}
