import QtQuick
import Tavirelo

// A title of the search results as a poster filling its grid cell: the language badge at the top left, the
// episode and status line under the title; choosing it remembers the query and opens the title page.
KxPosterCard {
    required property var page
    // The MovieCard; null while the grid swaps its tiles.
    required property var card

    objectName: "search-poster"
    cardWidth: Infinity
    title: card?.title ?? ""
    imageUrl: card?.poster ?? ""
    subtitle: card ? SearchRules.meta(card) : ""
    topLeftBadge: card ? SearchRules.langBadge(card) ?? "" : ""
    topLeftTone: KxBadgeTone.scrim
    views: card?.views ?? 0
    typeLabel: card?.typeLabel ?? ""
    action: () => page.openMovie(card)
}
