import QtQuick
import Tavirelo

// The TV home's page, one vertical scroll: the top block (the hero block with the stale band, then the first
// row), the donation card, then every further row. Rows are focus sections ordered 0 (hero buttons), 1 (the
// first row), 1.5 (the donation card), 2, 3 and so on; entering the first row reveals the whole top block.
Flickable {
    id: root

    required property var feed
    property var push: null

    readonly property var home: feed.value
    readonly property var hero: home.hero
    readonly property bool stale: home.fromCache === true
    readonly property var rows: rowsWatch.hasValue ? rowsWatch.value : []

    objectName: "tv-home-list"
    contentHeight: column.height + 40
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.StopAtBounds
    interactive: false
    clip: true

    Watch { id: rowsWatch; provider: "tvHomeRowsProvider" }

    Column {
        id: column

        width: root.width

        Column {
            id: topBlock

            objectName: "tv-home-top"
            width: parent.width

            Column {
                id: heroBlock

                objectName: "tv-home-hero-block"
                visible: root.hero !== null
                width: parent.width

                TvStaleBand { visible: root.stale; x: 48; width: parent.width - 96 }
                Item { width: 1; height: root.stale ? 20 : 40 }
                Loader {
                    width: parent.width
                    active: root.hero !== null
                    sourceComponent: TvHomeHero {
                        card: root.hero
                        revealTarget: heroBlock
                        push: root.push
                    }
                }
                Item { width: 1; height: 26 }
            }
            Column {
                visible: root.hero === null
                width: parent.width

                TvStaleBand { visible: root.stale; x: 48; width: parent.width - 96 }
                Item { width: 1; height: 40 }
            }
            Loader {
                width: parent.width
                active: root.rows.length > 0
                sourceComponent: TvHomeRow {
                    rowData: root.rows[0]
                    order: 1
                    revealTarget: topBlock
                    push: root.push
                }
            }
        }
        Item { width: 1; height: 12 }
        TvHomeDonateCard {
            width: parent.width
            push: root.push
        }
        Repeater {
            model: Math.max(0, root.rows.length - 1)

            Column {
                id: further

                required property int index

                width: column.width

                Item { width: 1; height: 12 }
                TvHomeRow {
                    width: parent.width
                    rowData: root.rows[further.index + 1]
                    order: further.index + 2
                    push: root.push
                }
            }
        }
    }
}
