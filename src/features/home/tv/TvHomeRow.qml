import QtQuick
import Tavirelo

// One content row of the TV home: its title, then a scrolling focus row of its cards: the sign-in
// invitation, continue-watching cards, free-catalogue posters or catalogue posters.
Column {
    id: root

    // { id, title, length, invite, items }
    required property var rowData
    property real order: 0
    property Item revealTarget: null
    property var push: null

    readonly property bool continueRow: rowData.id === "continue"

    objectName: "tv-row-" + rowData.id
    spacing: 6

    Row {
        x: 48
        spacing: 10

        KxText {
            objectName: "tv-row-title"
            anchors.verticalCenter: parent.verticalCenter
            text: root.rowData.title
            textStyle: KxTextStyles.sectionTitle
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        KxBadge {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.rowData.id === "freeHd"
            text: "Miễn phí"
            tone: KxBadgeTone.free
            size: KxBadgeSize.pill
        }
    }

    TvRow {
        objectName: "tv-row-items-" + root.rowData.id
        width: root.width
        count: root.rowData.length
        order: root.order
        memoryKey: "tv-home/" + root.rowData.id
        revealTarget: root.revealTarget
        spacing: 22
        leftPadding: 48
        rightPadding: 48
        alignment: Qt.AlignVCenter
        itemExtent: root.rowData.invite ? 560 : root.continueRow ? 260 : 180
        rowHeight: root.continueRow ? 184 : 376
        delegate: root.rowData.invite ? invite : root.continueRow ? continueCard : root.rowData.id === "freeHd" ? freeCard : titleCard
    }

    Component {
        id: invite

        TvSignInInviteCard {
            property int index
            action: () => root.push("/dang-nhap")
        }
    }
    Component {
        id: continueCard

        KxContinueCard {
            property int index
            readonly property var item: root.rowData.items[index] || ({})
            objectName: "tv-continue-" + index
            tv: true
            title: item.title || ""
            subtitle: item.meta || ""
            imageUrl: item.image || ""
            progress: item.progress || 0
            action: () => root.push(Routes.watchEpisode(item.alias, item.episodeId))
        }
    }
    Component {
        id: freeCard

        KxPosterCard {
            property int index
            readonly property var card: root.rowData.items[index] || ({})
            objectName: "tv-free-" + index
            size: KxPosterSize.tv
            title: card.title || ""
            imageUrl: card.image || ""
            topLeftBadge: card.badge || ""
            topLeftTone: KxBadgeTone.scrim
            action: () => root.push(Routes.freeHdDetail(card.slug))
        }
    }
    Component {
        id: titleCard

        KxPosterCard {
            property int index
            readonly property var card: root.rowData.items[index] || ({})
            objectName: "tv-poster-" + (card.alias || index)
            size: KxPosterSize.tv
            title: card.title || ""
            imageUrl: card.poster || ""
            subtitle: card.subtitle || ""
            topLeftBadge: card.hot ? "HOT" : ""
            topLeftTone: KxBadgeTone.hot
            bottomBadge: card.badge || ""
            views: card.views || 0
            typeLabel: card.typeLabel || ""
            action: () => root.push(Routes.movie(card.alias))
        }
    }
}
