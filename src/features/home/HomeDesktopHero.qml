import QtQuick
import Tavirelo

// The desktop hero: the title's banner with a dark panel at the bottom left holding its tags, name,
// description and the watch and detail buttons. While the title's page loads the picture is a skeleton;
// without the page the card's own poster and episode progress stand in.
Item {
    id: root

    property var card: null
    property var push: null

    readonly property var info: heroWatch.hasValue && heroWatch.value ? heroWatch.value : ({})
    readonly property string watchLabel: info.watchLabel || "Xem ngay"
    readonly property string text: info.description ? info.description : info.languageLine || ""

    objectName: "home-hero"
    implicitHeight: Math.max(HomeActions.desktopHeroHeight(width, Window.height > 0 ? Window.height : 800),
                             panel.height + 56)
    height: visible ? implicitHeight : 0

    Watch { id: heroWatch; provider: "homeHeroProvider"; arg: root.card ? root.card.alias : "" }

    KxRoundedClip {
        anchors.fill: parent
        radius: 20

        HomeHeroImage {
            anchors.fill: parent
            source: root.info.image || (root.card ? root.card.poster : "")
            loading: root.info.loading === true
        }
    }

    Rectangle {
        id: panel

        x: 28
        y: root.height - 28 - height
        width: Math.min(root.width - 56, 560)
        height: panelColumn.implicitHeight + 36
        radius: 16
        color: "#b8050806"

        Column {
            id: panelColumn

            x: 18
            y: 18
            width: parent.width - 36
            spacing: 0

            Row {
                spacing: 8

                KxBadge { text: root.info.qualityTag || "4K"; tone: KxBadgeTone.gold; size: KxBadgeSize.tagDesktop }
                KxBadge {
                    visible: (root.info.episodeTag || "") !== ""
                    text: root.info.episodeTag || ""
                    tone: KxBadgeTone.high
                    size: KxBadgeSize.tagDesktop
                }
            }
            Item { width: 1; height: 10 }
            KxText {
                objectName: "home-hero-title"
                width: parent.width
                text: root.card ? root.card.title : ""
                textStyle: KxTextStyles.heroTitleDesktop
                color: KxTheme.textPrimary
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Item { visible: root.text !== ""; width: 1; height: 10 }
            KxText {
                objectName: "home-hero-text"
                visible: root.text !== ""
                width: parent.width
                text: root.text
                textStyle: KxTextStyles.synopsis
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
            }
            Item { width: 1; height: 14 }
            Flow {
                width: parent.width
                spacing: 10

                KxPrimaryButton {
                    objectName: "home-hero-watch"
                    label: root.watchLabel
                    icon: KxIcons.play
                    size: KxButtonSize.medium
                    action: () => root.push(root.info.watchPath || Routes.movie(root.card.alias))
                }
                KxSecondaryButton {
                    objectName: "home-hero-detail"
                    label: "Chi tiết và tải về"
                    size: KxButtonSize.medium
                    action: () => root.push(Routes.movie(root.card.alias))
                }
            }
        }
    }
}
