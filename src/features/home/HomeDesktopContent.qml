import QtQuick
import Tavirelo

// The desktop home's sections, top to bottom: the top row (offline or renewal strip and the refresh
// button), the hero, the VIP invitation, continue watching, the latest titles with their country chips,
// the one-row sections, the donation card and the stories; 28 between sections.
Flickable {
    id: root

    required property var feed
    property var push: null
    property var reload: null

    readonly property var home: feed.value
    readonly property var session: sessionWatch.hasValue ? sessionWatch.value : ({})
    readonly property bool payments: paymentsWatch.hasValue && paymentsWatch.value
    readonly property bool empty: home.empty
    readonly property bool showRenewal: session.renewal === true

    objectName: "home-list"
    contentHeight: column.height + 28 + 40
    boundsBehavior: Flickable.DragAndOvershootBounds
    flickableDirection: Flickable.VerticalFlick
    clip: true

    Watch { id: sessionWatch; provider: "homeSessionProvider" }
    Watch { id: paymentsWatch; provider: "homePaymentsEnabledProvider" }

    HomePullRefresh { flickable: root }

    Column {
        id: column

        x: 32
        y: 28
        width: root.width - 64
        spacing: 0

        Row {
            objectName: "home-top-row"
            width: parent.width
            spacing: 12

            HomeOfflineStrip {
                visible: root.home.fromCache
                width: parent.width - 12 - refresh.width
                radius: 12
            }
            HomeRenewalStrip {
                visible: !root.home.fromCache && root.showRenewal
                width: parent.width - 12 - refresh.width
                session: root.session
                desktop: true
                payments: root.payments
                push: root.push
            }
            Item {
                visible: !root.home.fromCache && !root.showRenewal
                width: parent.width - 12 - refresh.width
                height: 1
            }
            KxIconButton {
                id: refresh

                objectName: "home-refresh"
                icon: KxIcons.refresh
                label: "Tải lại trang chủ"
                size: 44
                iconSize: 22
                action: root.feed.loading ? null : () => root.reload()
            }
        }

        Item { visible: root.empty; width: 1; height: 120 }
        KxEmptyState {
            visible: root.empty
            width: parent.width
            height: visible ? 260 : 0
            layout: "desktop"
            title: "Chưa có phim"
            actionLabel: "Tải lại"
            action: () => root.reload()
        }

        Column {
            visible: !root.empty
            width: parent.width
            spacing: 0

            Item { visible: renewalBelow.visible; width: 1; height: 28 }
            HomeRenewalStrip {
                id: renewalBelow

                visible: root.home.fromCache && root.showRenewal
                width: parent.width
                session: root.session
                desktop: true
                payments: root.payments
                push: root.push
            }

            Item { visible: hero.visible; width: 1; height: 28 }
            HomeDesktopHero {
                id: hero

                visible: root.home.hero !== null
                width: parent.width
                card: root.home.hero
                push: root.push
            }

            Item { visible: promo.visible; width: 1; height: 28 }
            HomeDesktopVipPromo {
                id: promo

                visible: root.session.vipPromo === true
                width: parent.width
                payments: root.payments
                push: root.push
            }

            HomeContinueSection {
                width: parent.width
                layout: "desktop"
                topGap: 28
                push: root.push
            }

            Item { visible: latest.visible; width: 1; height: 28 }
            HomeLatestSection {
                id: latest

                visible: root.home.latest.length > 0
                width: parent.width
                cards: root.home.latest
                push: root.push
            }

            Item { visible: hot.visible; width: 1; height: 28 }
            HomeOneRowSection {
                id: hot

                objectName: "row-hot"
                visible: root.home.hot.length > 0
                width: parent.width
                title: "Phim hot"
                cards: root.home.hot
                location: "/bang-xep-hang"
                push: root.push
            }

            Item { visible: donate.visible; width: 1; height: 28 }
            HomeDonateCard {
                id: donate

                width: parent.width
                desktop: true
                push: root.push
            }

            Item { visible: popular.visible; width: 1; height: 28 }
            HomeOneRowSection {
                id: popular

                objectName: "row-popular"
                visible: root.home.popular.length > 0
                width: parent.width
                title: "Xem nhiều"
                cards: root.home.popular
                location: "/bang-xep-hang"
                push: root.push
            }

            Item { visible: airing.visible; width: 1; height: 28 }
            HomeOneRowSection {
                id: airing

                objectName: "row-airing"
                visible: root.home.airing.length > 0
                width: parent.width
                title: "Đang chiếu"
                cards: root.home.airing
                location: GenreRules.airingPath
                push: root.push
            }

            Item { visible: stories.visible; width: 1; height: 28 }
            HomeStorySection {
                id: stories

                width: parent.width
                layout: "desktop"
                push: root.push
            }
        }
    }
}
