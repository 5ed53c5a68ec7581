import QtQuick
import Tavirelo

// A ranked title as a row: the rank (gold for the top three) over its trend, the poster, the title and the
// meta line; a tap opens the title page. The TV form is larger, grows while focused and draws the top
// three as gold cards.
KxTvFocusable {
    id: root

    required property var item
    required property string range
    property bool tv: false
    readonly property bool topThree: item.rank >= 1 && item.rank <= 3

    signal open(var card)

    objectName: "ranking-movie-row"
    padding: 0
    radius: 12
    ringWidth: tv ? 4 : 2
    ringGap: tv ? 3 : 0
    focusScale: tv ? 1.02 : 1
    semanticLabel: "Hạng " + item.rank + RankingRules.trendSemantics(item) + ", " + item.movie.title
    action: () => root.open(root.item.movie)

    contentItem: Rectangle {
        implicitHeight: root.tv ? 116 : 88
        radius: 12
        color: !root.tv ? KxTheme.surface : root.topThree ? KxTheme.goldContainer : KxTheme.greenFill
        border.width: root.tv && root.topThree ? 1 : 0
        border.color: KxTheme.goldBorder

        Column {
            id: rankColumn

            x: 4
            width: root.tv ? 64 : 44
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            KxText {
                objectName: "ranking-rank"
                width: parent.width
                text: String(root.item.rank)
                textStyle: KxTextStyles.sectionTitle
                font.weight: Font.Bold
                color: root.topThree ? KxTheme.gold : KxTheme.textMuted
                horizontalAlignment: Text.AlignHCenter
                Accessible.ignored: true
            }
            RankChangeBadge {
                anchors.horizontalCenter: parent.horizontalCenter
                item: root.item
                size: root.tv ? 14 : 11
            }
        }
        KxRoundedClip {
            id: poster

            anchors.left: rankColumn.right
            anchors.verticalCenter: parent.verticalCenter
            width: root.tv ? 68 : 52
            height: root.tv ? 96 : 72
            radius: 8

            KxNetworkImage {
                anchors.fill: parent
                source: root.item.movie.poster
                displayWidth: poster.width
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
                color: root.tv && root.topThree ? KxTheme.goldPale : KxTextStyles.itemMeta.color
                wrapMode: root.tv ? Text.Wrap : Text.NoWrap
                elide: Text.ElideRight
                maximumLineCount: root.tv ? 2 : 1
                Accessible.ignored: true
            }
        }
    }
}
