import QtQuick
import Tavirelo

// One scheduled show in a desktop day column: a poster band, the air time and the inline label, the title
// and the meta line; the whole card opens the title page, and the follow bell sits on the poster's corner.
Item {
    id: root

    required property var show
    // ScheduleRules.showLabels of the show: null or { shortLabel, positive, badge }.
    property var labels: null

    signal open(var card)

    readonly property bool hasTime: show.airTime !== null
    readonly property string inlineLabel: labels !== null ? labels.shortLabel : ""

    objectName: "schedule-show-card"
    implicitHeight: button.implicitHeight

    KxTvFocusable {
        id: button

        width: parent.width
        padding: 0
        radius: 12
        ringWidth: 2
        ringGap: 0
        semanticLabel: [root.show.movie.title, root.hasTime ? "chiếu lúc " + root.show.airTime : "", root.inlineLabel]
            .filter(part => part !== "").join(", ")
        action: () => root.open(root.show.movie)

        contentItem: Rectangle {
            implicitHeight: column.implicitHeight + 10
            radius: 12
            color: KxTheme.surface

            Column {
                id: column

                width: parent.width
                spacing: 6

                KxRoundedClip {
                    width: parent.width
                    height: Math.round(parent.width * 0.56)
                    radius: 12

                    KxNetworkImage {
                        anchors.fill: parent
                        source: root.show.movie.poster
                        displayWidth: parent.width
                    }
                }
                Row {
                    visible: root.hasTime || root.inlineLabel !== ""
                    x: 8
                    width: parent.width - 16
                    spacing: 0

                    KxText {
                        visible: root.hasTime
                        text: root.hasTime ? root.show.airTime : ""
                        textStyle: KxTextStyles.itemMeta
                        font.weight: Font.Bold
                        color: KxTheme.gold
                        Accessible.ignored: true
                    }
                    KxText {
                        visible: root.hasTime && root.inlineLabel !== ""
                        text: " · "
                        textStyle: KxTextStyles.itemMeta
                        Accessible.ignored: true
                    }
                    KxText {
                        objectName: "schedule-card-label"
                        visible: root.inlineLabel !== ""
                        text: root.inlineLabel
                        textStyle: KxTextStyles.itemMeta
                        color: root.labels !== null && root.labels.positive ? KxTheme.greenText : KxTheme.textMuted
                        Accessible.ignored: true
                    }
                }
                KxText {
                    x: 8
                    width: parent.width - 16
                    text: root.show.movie.title
                    textFormat: Text.PlainText
                    textStyle: KxTextStyles.itemTitle
                    color: KxTheme.textPrimary
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    Accessible.ignored: true
                }
                KxText {
                    visible: text !== ""
                    x: 8
                    width: parent.width - 16
                    text: root.show.metaLine
                    textFormat: Text.PlainText
                    textStyle: KxTextStyles.itemMeta
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    Accessible.ignored: true
                }
            }
        }
    }

    Rectangle {
        visible: bell.visible
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 6
        width: bell.width + 4
        height: bell.height + 4
        radius: 11
        color: "#99050806"

        FollowBell {
            id: bell

            anchors.centerIn: parent
            movie: root.show.movie
            initialFollowing: root.show.following
            size: 30
            iconSide: 16
            radius: 9
        }
    }
}
