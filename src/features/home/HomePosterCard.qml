import QtQuick
import Tavirelo

// A title's poster in the home rows and grids: "4K" on every card, the episode badge, the views and the
// dimension label; a tap opens the title page.
KxPosterCard {
    id: root

    property var card: ({})
    property var push: null

    objectName: "poster-" + card.alias
    title: card.title || ""
    imageUrl: card.poster || ""
    subtitle: card.subtitle || ""
    topRightBadge: "4K"
    topRightTone: KxBadgeTone.gold
    bottomBadge: card.badge || ""
    views: card.views || 0
    typeLabel: card.typeLabel || ""
    action: () => root.push(Routes.movie(root.card.alias))
}
