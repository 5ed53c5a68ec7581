import QtQuick
import Tavirelo

// The title's information beside (or under) the poster, 12 apart: the title, the large tags, the
// description (4 lines, at most 720 wide), the action buttons wrapped 10 apart, and the VIP note for a
// signed-in viewer without VIP. The primary button is the buy-VIP one for a signed-in viewer who may not
// play (none while VIP cannot be bought), else the watch target's, followed by the newest episode's.
Column {
    id: root

    property var viewData
    property var actions

    readonly property bool needsVip: viewData.signedIn && !viewData.vip && !viewData.freeHls

    component PrimaryButton: DetailButton {
        implicitHeight: 46
        backgroundColor: KxTheme.gold
        hoverBackgroundColor: KxTheme.goldHover
        foregroundColor: KxTheme.textOnGold
        fontSize: 15
        fontWeight: Font.Bold
    }
    component SecondaryButton: DetailButton {
        implicitHeight: 46
        backgroundColor: KxTheme.surfaceHigh
        hoverBackgroundColor: KxTheme.borderStrong
        foregroundColor: KxTheme.textPrimary
        fontSize: 15
    }

    objectName: "movie-hero-info"
    spacing: 12

    Text {
        objectName: "movie-title"
        width: parent.width
        text: root.viewData.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: "BeVietnamPro"
        font.pixelSize: 36
        font.weight: Font.ExtraBold
        lineHeightMode: Text.FixedHeight
        lineHeight: 1.15 * 36
        color: KxTheme.textPrimary
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    DetailTags {
        width: parent.width
        tags: root.viewData.tags
        large: true
        spacing: 8
    }

    ExpandableDescription {
        width: Math.min(parent.width, 720)
        text: root.viewData.description
        maxLines: 4
        textStyle: KxTextStyle { size: 15; lineHeight: 1.6; color: KxTheme.textSynopsis }
    }

    Flow {
        objectName: "movie-actions"
        width: parent.width
        spacing: 10

        PrimaryButton {
            objectName: "detail-buy-vip"
            visible: root.needsVip && root.viewData.paymentsEnabled
            icon: KxIcons.lock
            label: root.viewData.vipLabel
            action: () => root.actions.buyVip()
        }
        PrimaryButton {
            objectName: "detail-watch-target"
            visible: !root.needsVip && !!root.viewData.watchTarget
            icon: KxIcons.play
            label: !!root.viewData.watchTarget ? root.viewData.watchTarget.label : ""
            action: () => root.actions.watchTarget()
        }
        SecondaryButton {
            objectName: "detail-watch-latest"
            visible: !root.needsVip && !!root.viewData.latestEpisode
            icon: KxIcons.play
            label: !!root.viewData.latestEpisode ? root.viewData.latestEpisode.label : ""
            action: () => root.actions.watchEpisode(root.viewData.latestEpisode.episodeId)
        }
        SecondaryButton {
            objectName: "detail-download-unwatched"
            visible: root.viewData.vip && root.viewData.offlineEnabled && root.viewData.canOfferAnyDownload
            icon: KxIcons.download
            label: "Tải các tập chưa xem"
            action: () => root.actions.downloadUnwatched()
        }
        SecondaryButton {
            objectName: "detail-story"
            visible: root.viewData.hasStory
            icon: KxIcons.book
            iconColor: KxTheme.gold
            label: "Đọc truyện / Nghe truyện"
            action: () => root.actions.openStory()
        }
        SecondaryButton {
            objectName: "detail-favorite"
            selected: root.viewData.favorite
            icon: root.viewData.favorite ? KxIcons.heartFilled : ""
            iconColor: KxTheme.gold
            label: root.viewData.favorite ? "Đã yêu thích" : "+ Yêu thích"
            accessibleLabel: root.viewData.favorite ? "Bỏ khỏi yêu thích" : "Thêm vào yêu thích"
            action: () => root.actions.toggleFavorite()
        }
        SecondaryButton {
            objectName: "detail-like"
            selected: root.viewData.liked
            icon: root.viewData.liked ? KxIcons.thumbUpFilled : KxIcons.thumbUp
            iconColor: root.viewData.liked ? KxTheme.gold : null
            label: root.viewData.likeLabel
            accessibleLabel: (root.viewData.liked ? "Bỏ thích" : "Thích") + ", " + root.viewData.likeCount + " lượt thích"
            action: () => root.actions.toggleLike()
        }
    }

    MovieDetailDesktopVipNote {
        width: parent.width
        visible: root.viewData.signedIn && !root.viewData.vip
        paymentsEnabled: root.viewData.paymentsEnabled
        freeHls: root.viewData.freeHls
    }
}
