import QtQuick
import Tavirelo

// A ranked title as a row: the rank (gold for the top three) over its trend, the poster, the title and the
// meta line; a tap opens the title page.
KxTvFocusable {
    id: root

    required property var item
    required property string range

    signal open(var card)

    objectName: "ranking-movie-row"
    padding: 0
    radius: 12
    ringWidth: 2
    ringGap: 0
    semanticLabel: "Hạng " + item.rank + RankingRules.trendSemantics(item) + ", " + item.movie.title
    action: () => root.open(root.item.movie)

    contentItem: Rectangle {
        implicitHeight: 88
        radius: 12
        color: KxTheme.surface

        Column {
            id: rankColumn

            x: 4
            width: 44
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            KxText {
                objectName: "ranking-rank"
                width: parent.width
                text: String(root.item.rank)
                textStyle: KxTextStyles.sectionTitle
                font.weight: Font.Bold
                color: root.item.rank >= 1 && root.item.rank <= 3 ? KxTheme.gold : KxTheme.textMuted
                horizontalAlignment: Text.AlignHCenter
                Accessible.ignored: true
            }
            RankChangeBadge {
                anchors.horizontalCenter: parent.horizontalCenter
                item: root.item
                size: 11
            }
        }
        KxRoundedClip {
            id: poster

            anchors.left: rankColumn.right
            anchors.verticalCenter: parent.verticalCenter
            width: 52
            height: 72
            radius: 8

            KxNetworkImage {
                anchors.fill: parent
                source: root.item.movie.poster
                displayWidth: 52
            }
        }
        Column {
            anchors.left: poster.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            KxText {
                width: parent.width
                text: root.item.movie.title
                textFormat: Text.PlainText
                textStyle: KxTextStyles.itemTitle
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
                elide: Text.ElideRight
                maximumLineCount: 1
                Accessible.ignored: true
            }
        }
    }
}
