import QtQuick
import Tavirelo

// The phone home's list: the renewal strip, the hero, the VIP invitation, the shortcuts, the free row,
// continue watching, the poster rows, the donation card and the stories, 22 apart; "Chưa có phim" when the
// four lists are empty. A home from the stored copy starts with the offline strip.
Flickable {
    id: root

    property var home: ({})
    property var push: null

    readonly property var session: sessionWatch.hasValue ? sessionWatch.value : ({})
    readonly property bool payments: paymentsWatch.hasValue && paymentsWatch.value
    readonly property bool empty: home.empty === true

    objectName: "home-list"
    contentHeight: column.height + 24
    boundsBehavior: Flickable.DragAndOvershootBounds
    flickableDirection: Flickable.VerticalFlick
    clip: true

    Watch { id: sessionWatch; provider: "homeSessionProvider" }
    Watch { id: paymentsWatch; provider: "homePaymentsEnabledProvider" }

    HomePullRefresh { flickable: root }

    Column {
        id: column

        width: root.width
        spacing: 0

        HomeOfflineStrip {
            visible: root.home.fromCache === true
            width: parent.width
            radius: 0
        }
        Item { visible: root.home.fromCache === true; width: 1; height: 16 }

        KxEmptyState {
            visible: root.empty
            x: 24
            width: parent.width - 48
            height: visible ? 300 : 0
            layout: "phone"
            title: "Chưa có phim"
            detail: "Kéo xuống để tải lại."
        }

        Column {
            visible: !root.empty
            width: parent.width
            spacing: 0

            HomeRenewalStrip {
                id: renewal

                visible: root.session.renewal === true
                x: 16
                width: parent.width - 32
                session: root.session
                desktop: false
                payments: root.payments
                push: root.push
            }
            Item { visible: renewal.visible && hero.visible; width: 1; height: 22 }
            HomePhoneHero {
                id: hero

                visible: root.home.hero !== null && root.home.hero !== undefined
                x: 16
                width: parent.width - 32
                card: root.home.hero
                push: root.push
            }
            Item { visible: (renewal.visible || hero.visible) && promo.visible; width: 1; height: 22 }
            HomePhoneVipPromo {
                id: promo

                visible: root.session.vipPromo === true
                x: 16
                width: parent.width - 32
                payments: root.payments
                push: root.push
            }
            Item { visible: renewal.visible || hero.visible || promo.visible; width: 1; height: 22 }
            HomeShortcuts {
                x: 16
                width: parent.width - 32
                push: root.push
            }
            HomeFreeHdRow {
                width: parent.width
                push: root.push
            }
            HomeContinueSection {
                width: parent.width
                layout: "phone"
                topGap: 22
                push: root.push
            }
            Item { visible: latest.visible; width: 1; height: 22 }
            HomePhoneRow {
                id: latest

                objectName: "row-latest"
                title: "Mới cập nhật"
                cards: root.home.latest || []
                location: "/the-loai"
                push: root.push
            }
            Item { visible: hot.visible; width: 1; height: 22 }
            HomePhoneRow {
                id: hot

                objectName: "row-hot"
                title: "Phim hot"
                cards: root.home.hot || []
                location: "/bang-xep-hang"
                push: root.push
            }
            Item { visible: donate.visible; width: 1; height: 22 }
            HomeDonateCard {
                id: donate

                x: 16
                width: parent.width - 32
                desktop: false
                push: root.push
            }
            Item { visible: popular.visible; width: 1; height: 22 }
            HomePhoneRow {
                id: popular

                objectName: "row-popular"
                title: "Xem nhiều"
                cards: root.home.popular || []
                location: "/bang-xep-hang"
                push: root.push
            }
            Item { visible: airing.visible; width: 1; height: 22 }
            HomePhoneRow {
                id: airing

                objectName: "row-airing"
                title: "Đang chiếu"
                cards: root.home.airing || []
                location: GenreRules.airingPath
                push: root.push
            }
            Item { visible: stories.visible; width: 1; height: 22 }
            HomeStorySection {
                id: stories

                width: parent.width
                layout: "phone"
                push: root.push
            }
        }
    }
}
