pragma Singleton
import QtQuick

// The colour sets of the button variants. A set has bg, fg, disabledBg and disabledFg, and may have
// hoverBg and hoverFg (while hovered or pressed), borderColor (a 1 px border) and disabledBorderColor
// (falls back to borderColor). Screens may build a set of their own in the same form.
QtObject {
    readonly property var primary: ({
        bg: KxTheme.gold, fg: KxTheme.textOnGold, hoverBg: KxTheme.goldHover,
        disabledBg: KxTheme.border, disabledFg: KxTheme.textFaint
    })

    // tone "alt" or "high"
    function secondary(tone) {
        return tone === "high"
            ? { bg: KxTheme.border, fg: KxTheme.textPrimary, hoverBg: KxTheme.borderStrong,
                disabledBg: KxTheme.surfaceHigh, disabledFg: KxTheme.textFaint }
            : { bg: KxTheme.surfaceHigh, fg: KxTheme.textPrimary, hoverBg: KxTheme.border,
                disabledBg: KxTheme.surfaceHigh, disabledFg: KxTheme.textFaint }
    }

    function outline(strong) {
        return { bg: KxTheme.transparent, fg: KxTheme.textPrimary, hoverBg: KxTheme.surfaceHigh,
                 borderColor: strong ? KxTheme.borderStrong : KxTheme.border,
                 disabledBg: KxTheme.transparent, disabledFg: KxTheme.textFaint,
                 disabledBorderColor: KxTheme.borderSoft }
    }

    // Muted text without a fill, for the quiet way out beside a main action.
    readonly property var plain: ({
        bg: KxTheme.transparent, fg: KxTheme.textMuted, hoverBg: KxTheme.surfaceHigh, hoverFg: KxTheme.textPrimary,
        disabledBg: KxTheme.transparent, disabledFg: KxTheme.textFaint
    })

    function text(danger) {
        return { bg: KxTheme.transparent, fg: danger ? KxTheme.error : KxTheme.gold,
                 hoverFg: danger ? KxTheme.errorText : KxTheme.goldHover,
                 disabledBg: KxTheme.transparent, disabledFg: KxTheme.textFaint }
    }
}
