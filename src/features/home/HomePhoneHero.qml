import QtQuick
import Tavirelo

// The phone hero: the title's picture with a dark panel at the bottom holding its tags, name, languages,
// "Xem ngay" (the title page) and the favourite button, which follows the favourite set at once.
Item {
    id: root

    property var card: null
    property var push: null

    readonly property var info: heroWatch.hasValue && heroWatch.value ? heroWatch.value : ({})
    readonly property bool favorite: card !== null && favorites.hasValue && !favorites.loading
                                     && favorites.value.indexOf(card.id) >= 0

    function toggleFavorite() {
        HomeActions.toggleFavorite(root, root.card.id).then(outcome => {
            if (outcome === "signIn")
                root.push("/dang-nhap")
            else if (outcome !== "")
                KxDialogs.showSnackBar(root, outcome, 4000)
        })
    }

    objectName: "home-hero"
    implicitHeight: HomeActions.phoneHeroHeight(width, Window.height > 0 ? Window.height : 800)
    height: visible ? implicitHeight : 0

    Watch { id: heroWatch; provider: "homeHeroProvider"; arg: root.card ? root.card.alias : "" }
    Watch { id: favorites; provider: "homeFavoritesProvider" }

    KxRoundedClip {
        anchors.fill: parent
        radius: 18

        HomeHeroImage {
            anchors.fill: parent
            source: root.info.image || (root.card ? root.card.poster : "")
            loading: root.info.loading === true
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: panel.implicitHeight + 32
            color: "#b8050806"

            Column {
                id: panel

                x: 16
                y: 16
                width: parent.width - 32
                spacing: 0

                Row {
                    spacing: 6

                    KxBadge { text: root.info.qualityTag || "4K"; tone: KxBadgeTone.gold; size: KxBadgeSize.tag }
                    KxBadge {
                        visible: (root.info.episodeTag || "") !== ""
                        text: root.info.episodeTag || ""
                        tone: KxBadgeTone.high
                        size: KxBadgeSize.tag
                    }
                }
                Item { width: 1; height: 8 }
                KxText {
                    width: parent.width
                    text: root.card ? root.card.title : ""
                    textStyle: KxTextStyles.heroTitle
                    color: KxTheme.textPrimary
                    elide: Text.ElideRight
                }
                Item { visible: (root.info.languageLine || "") !== ""; width: 1; height: 8 }
                KxText {
                    visible: (root.info.languageLine || "") !== ""
                    width: parent.width
                    text: root.info.languageLine || ""
                    textStyle: KxTextStyles.itemMeta
                    elide: Text.ElideRight
                }
                Item { width: 1; height: 12 }
                Row {
                    width: parent.width
                    spacing: 10

                    KxPrimaryButton {
                        width: parent.width - 112 - 10
                        label: "Xem ngay"
                        icon: KxIcons.play
                        size: KxButtonSize.medium
                        action: () => root.push(Routes.movie(root.card.alias))
                    }
                    KxSecondaryButton {
                        objectName: "home-hero-favorite"
                        width: 112
                        label: root.favorite ? "Đã yêu thích" : "+ Yêu thích"
                        size: KxButtonSize.medium
                        paddingX: 8  // the medium padding leaves too little of the 112 for either label
                        action: root.card && root.card.id !== "" ? () => root.toggleFavorite() : null
                    }
                }
            }
        }
    }
}
