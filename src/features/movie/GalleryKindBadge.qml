import QtQuick
import Tavirelo

// "Poster" or "Banner" beside the gallery's counter; nothing for any other image.
KxBadge {
    required property string kind

    visible: kind === "poster" || kind === "banner"
    text: kind === "poster" ? "Poster" : kind === "banner" ? "Banner" : ""
    tone: KxBadgeTone.gold
    size: KxBadgeSize.pill
}
