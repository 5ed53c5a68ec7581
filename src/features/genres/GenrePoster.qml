import QtQuick
import Tavirelo

// A title of the genres page as a poster filling its grid cell; choosing it opens the title page.
KxPosterCard {
    required property var page
    // The MovieCard; null while the grid swaps its tiles.
    required property var card

    objectName: "genre-poster"
    cardWidth: Infinity
    title: card?.title ?? ""
    imageUrl: card?.poster ?? ""
    subtitle: card ? GenreRules.posterSubtitle(card) ?? "" : ""
    topLeftBadge: card ? GenreRules.posterBadge(card) ?? "" : ""
    topLeftTone: KxBadgeTone.scrim
    views: card?.views ?? 0
    typeLabel: card?.typeLabel ?? ""
    action: () => page.openMovie(card)
}
