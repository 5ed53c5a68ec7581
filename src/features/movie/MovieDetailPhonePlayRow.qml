import QtQuick
import Tavirelo

// The phone title page's play row: the gold play button of the watch target taking the width (an empty
// space without a target) and the favourite button at its end; below them, when the newest episode is not
// the target, the button that plays it.
Column {
    id: root

    property var page
    property var actions

    objectName: "movie-play-row"
    spacing: 10

    Item {
        width: parent.width
        height: 48

        DetailButton {
            objectName: "detail-watch-target"
            visible: !!root.page.watchTarget
            width: parent.width - favorite.width - 10
            height: 48
            radius: 12
            expand: true
            label: root.page.watchTarget ? root.page.watchTarget.label : ""
            icon: KxIcons.play
            iconSize: 20
            backgroundColor: KxTheme.gold
            hoverBackgroundColor: KxTheme.goldHover
            foregroundColor: KxTheme.textOnGold
            fontSize: 15
            fontWeight: Font.Bold
            action: () => root.actions.watchTarget()
        }
        KxIconButton {
            id: favorite

            objectName: "detail-favorite"
            anchors.right: parent.right
            size: 48
            radius: 12
            iconSize: 22
            icon: root.page.favorite ? KxIcons.heartFilled : KxIcons.heart
            color: root.page.favorite ? KxTheme.gold : KxTheme.textSoft
            bg: KxTheme.surfaceHigh
            label: root.page.favorite ? "Bỏ khỏi yêu thích" : "Thêm vào yêu thích"
            action: root.page.favoriteBusy ? null : () => root.actions.toggleFavorite()
        }
    }

    DetailButton {
        objectName: "detail-watch-latest"
        visible: !!root.page.watchTarget && !!root.page.latestEpisode
        width: parent.width
        height: 44
        radius: 12
        expand: true
        label: root.page.latestEpisode ? root.page.latestEpisode.label : ""
        icon: KxIcons.play
        iconSize: 18
        backgroundColor: KxTheme.surfaceHigh
        hoverBackgroundColor: KxTheme.border
        foregroundColor: KxTheme.textPrimary
        fontSize: 14
        fontWeight: Font.DemiBold
        action: () => root.actions.watchEpisode(root.page.latestEpisode.episodeId)
    }
}
