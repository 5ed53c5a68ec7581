import QtQuick
import Tavirelo

// One scheduled show on the phone (and the narrow desktop): the air time (gold until the episode is up),
// the poster and title with the meta line and the chip, which open the title page as one button, and the
// follow bell as a control of its own.
Rectangle {
    id: root

    required property var show
    // ScheduleRules.showLabels of the show: null or { label, positive, badge }.
    property var labels: null

    signal open(var card)

    readonly property bool hasTime: show.airTime !== null
    readonly property bool up: labels !== null && labels.badge && labels.positive

    objectName: "schedule-show-row"
    implicitHeight: Math.max(button.implicitHeight, bell.height) + 16
    radius: 14
    color: KxTheme.surface

    KxText {
        id: time

        objectName: "schedule-show-time"
        visible: root.hasTime
        x: 10
        width: visible ? 46 : 0
        anchors.verticalCenter: parent.verticalCenter
        text: root.hasTime ? root.show.airTime : ""
        textStyle: KxTextStyles.itemTitle
        font.weight: Font.Bold
        color: root.up ? KxTheme.textMuted : KxTheme.gold
    }

    KxTvFocusable {
        id: button

        objectName: "schedule-show-open"
        anchors.left: time.right
        anchors.leftMargin: root.hasTime ? 4 : 10
        anchors.right: bell.left
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        padding: 0
        radius: 10
        ringWidth: 2
        ringGap: 0
        semanticLabel: [root.show.movie.title,
                        root.hasTime ? "chiếu lúc " + root.show.airTime : "",
                        root.labels !== null && root.labels.badge ? root.labels.label : ""].filter(part => part !== "").join(", ")
        action: () => root.open(root.show.movie)

        contentItem: Item {
            implicitHeight: 72

            KxRoundedClip {
                id: poster

                width: 52
                height: 72
                radius: 8

                KxNetworkImage {
                    anchors.fill: parent
                    source: root.show.movie.poster
                    displayWidth: 52
                }
            }
            Column {
                anchors.left: poster.right
                anchors.leftMargin: 12
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4

                KxText {
                    width: parent.width
                    text: root.show.movie.title
                    textFormat: Text.PlainText
                    textStyle: KxTextStyles.itemTitle
                    font.weight: Font.Bold
                    color: KxTheme.textPrimary
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    Accessible.ignored: true
                }
                KxText {
                    visible: text !== ""
                    width: parent.width
                    text: root.show.metaLine
                    textFormat: Text.PlainText
                    textStyle: KxTextStyles.itemMeta
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    Accessible.ignored: true
                }
                ScheduleBadge {
                    visible: root.labels !== null
                    text: root.labels !== null ? root.labels.label : ""
                    positive: root.labels !== null && root.labels.positive
                    Accessible.ignored: true
                }
            }
        }
    }

    FollowBell {
        id: bell

        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        movie: root.show.movie
        initialFollowing: root.show.following
        size: 44
        iconSide: 20
    }
}
