import QtQuick
import Tavirelo

// "/ho-so" on the TV layout: the account as it is signed in on this TV, read-only; the one tile explains
// that the name and the picture are changed on a phone or a computer.
TvAccountPage {
    id: root

    readonly property var user: userWatch.hasValue ? userWatch.value : null
    readonly property var vip: vipWatch.hasValue ? vipWatch.value : ({ title: "", detail: "", active: false })

    objectName: "tv-profile"
    title: "Hồ sơ"
    subtitle: user ? "Thông tin tài khoản đang đăng nhập trên TV này" : ""
    backAutofocus: user === null

    Watch { id: userWatch; provider: "tvAccountUserProvider" }
    Watch { id: vipWatch; provider: "tvVipLinesProvider" }

    KxEmptyState {
        objectName: "tv-profile-signed-out"
        visible: root.user === null
        anchors.centerIn: parent
        width: parent.width
        layout: "tv"
        title: "Bạn chưa đăng nhập"
        detail: "Đăng nhập để xem hồ sơ."
    }

    Flickable {
        id: scroller

        visible: root.user !== null
        anchors.fill: parent
        contentHeight: column.implicitHeight + 16
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        TvFocusReveal { flickable: scroller }

        Column {
            id: column

            x: 8
            y: 8
            width: Math.min(760, scroller.width - 16)
            spacing: 16

            Row {
                width: parent.width
                spacing: 24

                TvAccountAvatar {
                    source: root.user ? root.user.avatar : ""
                    size: 96
                    radius: 24
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 96 - 24
                    spacing: 6

                    KxText {
                        objectName: "tv-profile-name"
                        width: parent.width
                        text: root.user ? root.user.name : ""
                        elide: Text.ElideRight
                        textStyle: KxTextStyle { weight: 700; size: 28; color: KxTheme.textPrimary }
                    }
                    KxText {
                        objectName: "tv-profile-email"
                        visible: text !== ""
                        width: parent.width
                        text: root.user ? root.user.email : ""
                        elide: Text.ElideRight
                        textStyle: KxTextStyle { size: 17; color: KxTheme.textMuted }
                    }
                }
            }
            TvAccountCard {
                objectName: "tv-profile-vip"
                width: parent.width
                title: root.vip.title
                detail: root.vip.detail
                titleColor: root.vip.active ? KxTheme.gold : KxTheme.textPrimary
            }
            TvAccountCard {
                objectName: "tv-profile-points"
                width: parent.width
                title: root.user ? root.user.tuvi : ""
                detail: root.user ? root.user.linhthach : ""
                titleColor: KxTheme.greenText
            }
            TvAccountTile {
                objectName: "tv-profile-edit"
                width: parent.width
                height: 64
                title: "Đổi tên, ảnh đại diện"
                trailing: "Xem hướng dẫn ›"
                action: () => TvAccount.showTvAccountInfo(root, "Đổi tên hiển thị và ảnh đại diện làm trên điện thoại hoặc máy tính cho tiện: mở app TAVIRELO, vào Tài khoản › Hồ sơ. TV tự cập nhật khi bạn mở lại app.", "Đổi tên, ảnh đại diện")
            }
        }
    }
}
