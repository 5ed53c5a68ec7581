import QtQuick
import Tavirelo

// One of the top three titles on the desktop: a gold-edged card with the poster, the large rank and its
// trend, the title and the meta line; a tap opens the title page.
KxTvFocusable {
    id: root

    required property var item
    required property string range

    signal open(var card)

    objectName: "ranking-top-card"
    width: 340
    padding: 0
    radius: 16
    ringWidth: 2
    ringGap: 0
    semanticLabel: "Hạng " + item.rank + RankingRules.trendSemantics(item) + ", " + item.movie.title
    action: () => root.open(root.item.movie)

    contentItem: Rectangle {
        implicitHeight: 164
        radius: 16
        color: KxTheme.goldContainer
        border.width: 1
        border.color: KxTheme.goldBorder

        KxRoundedClip {
            id: poster

            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 100
            height: 140
            radius: 10

            KxNetworkImage {
                anchors.fill: parent
                source: root.item.movie.poster
                displayWidth: 100
            }
        }
        Column {
            anchors.left: poster.right
            anchors.leftMargin: 14
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            Row {
                spacing: 8

                KxText {
                    id: rank

                    objectName: "ranking-rank"
                    text: String(root.item.rank)
                    font.pixelSize: 40
                    font.weight: Font.Black
                    color: KxTheme.gold
                    Accessible.ignored: true
                }
                RankChangeBadge {
                    anchors.bottom: rank.bottom
                    anchors.bottomMargin: 6
                    item: root.item
                    size: 13
                }
            }
            KxText {
                width: parent.width
                text: root.item.movie.title
                textFormat: Text.PlainText
                textStyle: KxTextStyles.sectionTitle
                color: KxTheme.textPrimary
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                Accessible.ignored: true
            }
            KxText {
                objectName: "ranking-meta"
                width: parent.width
                text: RankingRules.meta(root.item, root.range)
                textFormat: Text.PlainText
                textStyle: KxTextStyles.itemMeta
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                Accessible.ignored: true
            }
        }
    }
}
