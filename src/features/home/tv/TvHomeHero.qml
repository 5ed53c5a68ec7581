import QtQuick
import Tavirelo

// The TV home's hero: the quality and episode tags, the title, two lines of its description and the watch
// and detail buttons at the left, its banner (the card's poster without one) at the right. While the title's
// page first loads the description and the picture are placeholders and the watch button opens the title
// page.
Item {
    id: root

    required property var card
    property Item revealTarget: null
    property var push: null

    readonly property var info: heroWatch.hasValue && heroWatch.value ? heroWatch.value : ({})
    readonly property bool waiting: info.loading === true || !heroWatch.hasValue
    readonly property string description: info.description || ""

    objectName: "tv-home-hero"
    implicitHeight: 292

    Watch { id: heroWatch; provider: "homeHeroProvider"; arg: root.card.alias }

    Column {
        x: 48
        width: root.width - 96 - picture.width - 40
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0

        Row {
            spacing: 8

            KxBadge {
                objectName: "tv-hero-quality"
                text: root.info.qualityTag || "4K"
                tone: KxBadgeTone.gold
                size: KxBadgeSize.tagTv
            }
            KxBadge {
                objectName: "tv-hero-episode"
                visible: (root.info.episodeTag || "") !== ""
                text: root.info.episodeTag || ""
                tone: KxBadgeTone.high
                size: KxBadgeSize.tagTv
            }
        }
        Item { width: 1; height: 14 }
        KxText {
            objectName: "tv-hero-title"
            width: parent.width
            text: root.card.title
            textStyle: KxTextStyles.heroTitleTv
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Item { width: 1; height: 12 }
        KxText {
            objectName: "tv-hero-description"
            visible: root.description !== ""
            width: Math.min(parent.width, 520)
            text: root.description
            textStyle: KxTextStyles.synopsis
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
        }
        KxSkeleton {
            visible: root.description === "" && root.waiting
            width: Math.min(parent.width, 420)
            height: 18
            radius: 6
        }
        Item { width: 1; height: 22 }
        TvRow {
            objectName: "tv-hero-buttons"
            scrollable: false
            order: 0
            memoryKey: "tv-home/hero"
            revealTarget: root.revealTarget
            spacing: 14
            count: 2
            delegate: KxTvButton {
                property int index
                objectName: index === 0 ? "tv-hero-watch" : "tv-hero-detail"
                icon: index === 0 ? KxIcons.play : ""
                label: index === 0 ? (root.info.watchLabel || "Xem ngay") : "Chi tiết"
                action: index === 0 ? () => root.push(root.info.watchPath || Routes.movie(root.card.alias))
                                    : () => root.push(Routes.movie(root.card.alias))
            }
        }
    }

    Item {
        id: picture

        x: root.width - 48 - width
        width: 520
        height: 292

        KxSkeleton {
            anchors.fill: parent
            visible: root.waiting
            radius: 18
        }
        KxRoundedClip {
            anchors.fill: parent
            visible: !root.waiting
            radius: 18

            KxNetworkImage {
                objectName: "tv-hero-picture"
                anchors.fill: parent
                source: root.info.image || root.card.poster || ""
                displayWidth: 520
            }
        }
    }
}
