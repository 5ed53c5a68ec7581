pragma Singleton
import QtQuick

// The poster card sizes: default width, aspect (width / height), corner radius, title size, gap between the
// title and subtitle, inset of the overlay badges, scale while focused, extra gap above the title, and the
// subtitle size and badge size the card uses.
QtObject {
    readonly property var mini: ({ name: "mini", width: 96, aspect: 0.75, radius: 10, titleSize: 12, gap: 5,
                                   badgeInset: 6, focusScale: 1.0, extraTopGap: 0, titleLines: 1,
                                   subtitleSize: 11, badgeSize: KxBadgeSize.poster })
    readonly property var phone: ({ name: "phone", width: 112, aspect: 2 / 3, radius: 12, titleSize: 13, gap: 6,
                                    badgeInset: 8, focusScale: 1.0, extraTopGap: 0, titleLines: 2,
                                    subtitleSize: 11, badgeSize: KxBadgeSize.poster })
    readonly property var desktop: ({ name: "desktop", width: 150, aspect: 2 / 3, radius: 12, titleSize: 14, gap: 6,
                                      badgeInset: 8, focusScale: 1.0, extraTopGap: 0, titleLines: 2,
                                      subtitleSize: 11, badgeSize: KxBadgeSize.posterDesktop })
    readonly property var tv: ({ name: "tv", width: 180, aspect: 2 / 3, radius: 14, titleSize: 15, gap: 8,
                                 badgeInset: 8, focusScale: 1.04, extraTopGap: 8, titleLines: 2,
                                 subtitleSize: 16, badgeSize: KxBadgeSize.tag })

    // The height of the text block under a poster of `size`, so that a grid can give every tile one height.
    // Two title lines are always reserved, even for mini cards that show one.
    function textHeightFor(size, subtitle) {
        let height = size.extraTopGap + size.gap + size.titleSize * 1.3 * 2
        if (subtitle)
            height += size.gap + size.subtitleSize * 1.4
        return Math.ceil(height - 1e-9)  // 19.5 × 2 must stay 39, whatever the binary rounding
    }
}
