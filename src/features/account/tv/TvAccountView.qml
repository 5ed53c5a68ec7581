import QtQuick
import Tavirelo

// "/tai-khoan" on the TV layout: the profile panel (who is signed in, the VIP state, the cultivation) beside
// the menu of sections whose tiles go to the other pages, two to a line ("Đã tải" while the offline switch is
// on: the TV's way to its downloads). The first tile takes the focus.
// Signed out, an invitation to sign in instead.
FocusScope {
    id: root

    readonly property var user: userWatch.hasValue ? userWatch.value : null
    readonly property var vip: vipWatch.hasValue ? vipWatch.value : ({ title: "", detail: "", active: false })
    readonly property bool mayBuy: blockWatch.hasValue && !blockWatch.value
    readonly property var app: appWatch.hasValue ? appWatch.value : ({ version: "", device: "" })
    readonly property var channels: supportWatch.hasValue ? supportWatch.value : []
    readonly property var router: routerWatch.hasValue ? routerWatch.value : null
    readonly property bool offline: featuresWatch.hasValue && featuresWatch.value.offline
    property var life: ({ alive: true })

    readonly property var sections: [
        { title: "Xem phim", rows: [
            { id: "history", label: "Lịch sử xem", to: "/lich-su-xem" },
            { id: "ranking", label: "Bảng xếp hạng", to: "/bang-xep-hang" },
            { id: "notifications", label: "Thông báo", to: "/thong-bao" }]
            .concat(offline ? [{ id: "downloads", label: "Đã tải", to: "/da-tai" }] : []) },
        { title: "VIP và ủng hộ", rows: (mayBuy ? [{ id: "buy-vip", label: "Mua VIP", value: "Quét QR ›", to: "/mua-vip" }] : []).concat([
            { id: "payment-history", label: "Lịch sử thanh toán", to: "/lich-su-thanh-toan" },
            { id: "donate", label: "Quyên góp", to: "/donate" }]) },
        { title: "Tài khoản", rows: [
            { id: "profile", label: "Hồ sơ", to: "/ho-so" },
            { id: "security", label: "Bảo mật", to: "/bao-mat" },
            { id: "device", label: "Thiết bị", to: "/thiet-bi" },
            { id: "settings", label: "Cài đặt", to: "/cai-dat" }] },
        { title: "Ứng dụng", rows: [
            { id: "speed", label: "Đo tốc độ mạng", to: "/do-toc-do" },
            { id: "version", label: "Cập nhật app", to: "/cap-nhat" },
            { id: "licenses", label: "Giấy phép mã nguồn mở", run: () => nav.openLicenses(root) },
            { id: "terms", label: "Điều khoản và quyền riêng tư", value: "Quét QR ›", run: () => TermsLink.openTermsOnTv(root) }]
            .concat(channels.map(channel => ({ id: "support-" + channel.label, label: "Hỗ trợ: " + channel.label, value: "Quét QR ›",
                                               run: () => ExternalLink.showTvLinkQr(root, "Hỗ trợ: " + channel.label, channel.url) })))
            .concat([
            { id: "delete-account", label: "Xóa tài khoản", run: () => root.explainDeletion() },
            { id: "logout", label: "Đăng xuất", danger: true, run: () => root.logout() }]) }
    ].filter(section => section.rows.length > 0)

    // The values that change while the menu is shown are read by the tiles, so that the tiles stay.
    function valueOf(row) {
        if (row.id === "device")
            return app.device
        if (row.id === "version")
            return app.version
        return row.value ?? ""
    }

    function choose(row) {
        if (row.run)
            row.run()
        else if (router)
            router.push(row.to, null)
    }

    function logout() {
        const life = root.life
        KxDialogs.showKxConfirmDialog(root, "Đăng xuất khỏi TV này?", "Phim đã tải trên TV sẽ không mở được cho tới khi đăng nhập lại.",
                                      "Đăng xuất", { destructive: true, layout: "tv" }).then(confirmed => {
            if (!confirmed || !life.alive)
                return
            const router = root.router
            SessionActions.logout(root).then(() => {
                if (life.alive && router)
                    router.go("/dang-nhap")
            })
        })
    }

    function explainDeletion() {
        const life = root.life
        KxDialogs.showKxConfirmDialog(root, "Xóa tài khoản", TvAccount.deleteHint, "Xem điều khoản",
                                      { cancelLabel: "Đóng", layout: "tv" }).then(confirmed => {
            if (confirmed && life.alive)
                TermsLink.openTermsOnTv(root)
        })
    }

    objectName: "tv-account"
    focus: true

    Component.onDestruction: life.alive = false

    Watch { id: userWatch; provider: "tvAccountUserProvider" }
    Watch { id: vipWatch; provider: "tvVipLinesProvider" }
    Watch { id: blockWatch; provider: "purchaseBlockProvider" }
    Watch { id: realmWatch; provider: "tvAccountRealmProvider" }
    Watch { id: appWatch; provider: "tvAccountAppProvider" }
    Watch { id: supportWatch; provider: "configSupportProvider" }
    Watch { id: routerWatch; provider: "routerProvider" }
    Watch { id: featuresWatch; provider: "accountFeaturesProvider" }

    AccountNav { id: nav }

    Rectangle {
        anchors.fill: parent
        color: KxTheme.background
    }

    KxEmptyState {
        objectName: "tv-account-signed-out"
        visible: root.user === null
        anchors.centerIn: parent
        width: Math.min(parent.width, 720)
        layout: "tv"
        title: "Bạn chưa đăng nhập"
        detail: "Đăng nhập để xem phim VIP và đồng bộ tài khoản."
        actionLabel: "Đăng nhập"
        action: root.user === null ? () => { if (root.router) root.router.go("/dang-nhap") } : null
    }

    // The menu's first tile takes the focus once the view shows.
    TvInitialFocus {
        visible: root.user !== null
        anchors.fill: parent

        TvScaledCanvas {
            anchors.fill: parent

            Flickable {
                id: profile

                x: 48
                y: 40
                width: 380
                height: parent.height - 80
                contentHeight: profileColumn.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                Column {
                    id: profileColumn

                    width: parent.width
                    spacing: 16

                    Row {
                        width: parent.width
                        spacing: 16

                        TvAccountAvatar {
                            source: root.user ? root.user.avatar : ""
                            size: 72
                            radius: 20
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 72 - 16
                            spacing: 4

                            KxText {
                                objectName: "tv-account-name"
                                width: parent.width
                                text: root.user ? root.user.name : ""
                                elide: Text.ElideRight
                                textStyle: KxTextStyle { weight: 700; size: 24; color: KxTheme.textPrimary }
                            }
                            KxText {
                                visible: text !== ""
                                width: parent.width
                                text: root.user ? root.user.email : ""
                                elide: Text.ElideRight
                                textStyle: KxTextStyle { size: 16; color: KxTheme.textMuted }
                            }
                        }
                    }
                    TvAccountCard {
                        objectName: "tv-account-vip"
                        width: parent.width
                        color: root.vip.active ? KxTheme.goldFill : KxTheme.surface
                        border.color: root.vip.active ? KxTheme.goldBorder : KxTheme.border
                        title: root.vip.title
                        detail: root.vip.detail
                        titleColor: root.vip.active ? KxTheme.gold : KxTheme.textPrimary
                        detailColor: root.vip.active ? KxTheme.goldPale : KxTheme.textMuted
                        titleSize: 20
                        note: root.mayBuy ? "Gia hạn: chọn \"Mua VIP\" ở menu, quét QR bằng điện thoại"
                                          : "Mua VIP trong app sắp mở. Hiện tại bạn gia hạn VIP trên trang web TAVIRELO, TV tự cập nhật khi mở lại app."
                    }
                    TvAccountCard {
                        objectName: "tv-account-points"
                        width: parent.width
                        title: realmWatch.hasValue ? realmWatch.value : "Tu vi"
                        detail: root.user ? root.user.points : ""
                        titleColor: KxTheme.greenText
                        titleSize: 20
                    }
                }
            }

            Flickable {
                id: menu

                anchors { left: profile.right; leftMargin: 32 - 8; right: parent.right; rightMargin: 48 - 8; top: profile.top; topMargin: -8; bottom: profile.bottom; bottomMargin: -8 }
                contentHeight: menuColumn.implicitHeight + 16
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                TvFocusReveal { flickable: menu }

                FocusScope {
                    objectName: "tv-account-menu"
                    x: 8
                    y: 8
                    width: menu.width - 16
                    height: menuColumn.implicitHeight
                    focus: true

                    Keys.onUpPressed: event => { KxFocus.stepFocusWithin(this, false); event.accepted = true }
                    Keys.onLeftPressed: event => { KxFocus.stepFocusWithin(this, false); event.accepted = true }
                    Keys.onDownPressed: event => { KxFocus.stepFocusWithin(this, true); event.accepted = true }
                    Keys.onRightPressed: event => { KxFocus.stepFocusWithin(this, true); event.accepted = true }

                    Column {
                        id: menuColumn

                        width: parent.width
                        spacing: 22

                        Repeater {
                            model: root.user !== null ? root.sections : []


                            Column {
                                id: section

                                required property var modelData

                                width: menuColumn.width
                                spacing: 10

                                KxText {
                                    text: section.modelData.title
                                    Accessible.role: Accessible.Heading
                                    Accessible.name: text
                                    textStyle: KxTextStyle { weight: 700; size: 16; color: KxTheme.textMuted }
                                }
                                Grid {
                                    columns: 2
                                    columnSpacing: 14
                                    rowSpacing: 12

                                    Repeater {
                                        model: section.modelData.rows

                                        TvAccountRow {
                                            required property var modelData

                                            objectName: "tv-account-" + modelData.id
                                            width: (menuColumn.width - 14) / 2
                                            label: modelData.label
                                            value: root.valueOf(modelData)
                                            danger: modelData.danger === true
                                            action: () => root.choose(modelData)
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
