import QtQuick
import QtQuick.Controls
import Tavirelo

// The account page on phone: one column that can always be pulled to refresh, from who is signed in down to
// the sign-out button.
Flickable {
    id: root

    // accountSessionProvider's value.
    required property var session

    readonly property var router: routerWatch.hasValue ? routerWatch.value : null
    readonly property var features: featuresWatch.hasValue ? featuresWatch.value : ({ offline: false, payments: false, shop: false, tvLogin: true })

    objectName: "account-phone"
    contentHeight: column.implicitHeight + 32
    clip: true
    boundsBehavior: Flickable.DragOverBounds
    ScrollBar.vertical: ScrollBar {}

    function open(location) { nav.open(root.router, location) }
    function countHint(watch, unit) {
        return watch.hasValue && !watch.loading && watch.error === "" ? watch.value.length + unit : ""
    }

    Watch { id: routerWatch; provider: "routerProvider" }
    AccountNav { id: nav }
    Watch { id: featuresWatch; provider: "accountFeaturesProvider" }
    Watch { id: realmWatch; provider: "accountRealmProvider" }
    Watch { id: favoritesWatch; provider: "accountFavoriteListProvider" }
    Watch { id: paymentsWatch; provider: "accountPaymentListProvider" }
    Watch { id: versionWatch; provider: "appVersionLabelProvider" }

    KxPullRefresh {
        flickable: root
        refresh: () => AccountActions.refresh(root)
    }

    Column {
        id: column
        x: 16
        y: 16
        width: root.width - 32
        spacing: 16

        AccountUserHeader {
            width: parent.width
            user: root.session.user
            avatarSize: 52
            initialsSize: 18
            openAction: () => root.open("/ho-so")
        }
        AccountVipCard {
            width: parent.width
            card: root.session.vip
            openAction: location => root.open(location)
        }
        AccountRealmCard {
            width: parent.width
            realm: realmWatch.hasValue ? realmWatch.value : ({})
            shop: root.features.shop
            openAction: location => root.open(location)
        }
        AccountLinkList {
            width: parent.width
            label: "Hoạt động của tôi"
            openAction: location => root.open(location)
            links: [
                { label: "Lịch sử xem", icon: KxIcons.history, route: "/lich-su-xem" },
                { label: "Yêu thích", icon: KxIcons.heart, hint: root.countHint(favoritesWatch, " phim"), route: "/yeu-thich" },
                { label: "Truyện đã đọc và yêu thích", icon: KxIcons.book, route: "/truyen/cua-toi" }
            ].concat(root.features.offline ? [{ label: "Đã tải", icon: KxIcons.download, route: "/da-tai" }] : []).concat([
                { label: "Lịch sử thanh toán", icon: KxIcons.card, hint: root.countHint(paymentsWatch, " giao dịch"), route: "/lich-su-thanh-toan" },
                { label: "Hồ sơ, đổi mật khẩu", icon: KxIcons.user, route: "/ho-so" },
                { label: "Bảo mật", icon: KxIcons.shield, route: "/bao-mat" },
                { label: "Cài đặt", icon: KxIcons.settings, hint: "thông báo, nơi lưu", route: "/cai-dat" }
            ])
        }
        AccountDevicesSection {
            width: parent.width
            tvLink: root.features.tvLogin
            openAction: location => root.open(location)
        }
        AccountQuickSettings {
            width: parent.width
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
}
