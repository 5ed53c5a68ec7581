import QtQuick
import Tavirelo

// "Xem tiếp": the titles the viewer is in the middle of. Signed out it asks for sign-in; signed in with
// nothing to continue it is nothing at all, its top gap included. On the desktop one row of as many cards
// as fit (at most 8); on phone a sideways row of cards 220 wide.
Column {
    id: root

    property string layout: "desktop"
    property real topGap: 0
    property var push: null

    readonly property bool desktop: layout === "desktop"
    readonly property real inset: desktop ? 0 : 16
    readonly property bool signedIn: session.hasValue && session.value.signedIn
    readonly property bool loading: items.loading && !items.hasValue
    readonly property var entries: items.hasValue ? items.value : []
    readonly property bool shown: !signedIn || loading || entries.length > 0
    readonly property real available: width - 2 * inset
    readonly property int columns: Math.max(1, Math.min(8, Math.floor((available + 16) / 236)))
    readonly property real cardWidth: desktop ? (available - (columns - 1) * 16) / columns : 220

    objectName: "home-continue"
    visible: shown
    height: shown ? implicitHeight : 0
    spacing: 0

    Watch { id: session; provider: "homeSessionProvider" }
    Watch { id: items; provider: "homeContinueProvider" }

    Item { width: 1; height: root.topGap }

    KxSectionHeader {
        x: root.inset
        width: root.available
        title: "Xem tiếp"
        layout: root.layout
        actionLabel: root.signedIn ? "Lịch sử" : ""
        action: root.signedIn ? () => root.push("/lich-su-xem") : null
    }

    Item { width: 1; height: root.desktop ? 14 : 10 }

    HomeSignInPrompt {
        x: root.inset
        width: root.available
        visible: !root.signedIn
        message: "Đăng nhập để xem tiếp các tập đang xem dở."
        push: root.push
    }

    // Skeletons and cards have a repeater each, and a card gets its own entry: an index into a list that
    // just changed could point past its end.
    component Cards: Row {
        id: cards

        property int limit

        spacing: root.desktop ? 16 : 12

        Repeater {
            model: root.loading ? cards.limit : 0
            delegate: continueSkeleton
        }
        Repeater {
            model: root.loading ? [] : root.entries.slice(0, cards.limit)
            delegate: continueCard
        }
    }

    Cards {
        objectName: "home-continue-row"
        x: root.inset
        visible: root.signedIn && root.desktop
        limit: root.columns
    }

    Flickable {
        objectName: "home-continue-list"
        x: root.inset
        width: root.available
        height: visible ? phoneCards.height : 0
        visible: root.signedIn && !root.desktop
        contentWidth: phoneCards.width
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Cards {
            id: phoneCards

            limit: root.loading ? 2 : root.entries.length
        }
    }

    Component {
        id: continueCard

        KxContinueCard {
            required property var modelData
            readonly property var entry: modelData

            cardWidth: root.cardWidth
            title: entry.title
            subtitle: entry.meta
            imageUrl: entry.image
            progress: entry.progress
            action: () => root.push(Routes.watchEpisode(entry.alias, entry.episodeId))
        }
    }

    Component {
        id: continueSkeleton

        KxSkeleton {
            width: root.cardWidth
            height: root.desktop ? 124 * root.cardWidth / 220 : 124
            radius: 12
        }
    }
}
