pragma Singleton
import QtQuick

// The tones of KxBadge: fill, text colour, an optional 1 px border and the font weight.
QtObject {
    readonly property var scrim: ({ name: "scrim", fill: "#cc0a0f0c", text: KxTheme.textPrimary, weight: Font.Bold })
    readonly property var gold: ({ name: "gold", fill: KxTheme.gold, text: KxTheme.textOnGold, weight: Font.ExtraBold })
    readonly property var high: ({ name: "high", fill: KxTheme.border, text: KxTheme.textPrimary, weight: Font.DemiBold })
    readonly property var free: ({ name: "free", fill: KxTheme.greenFill, text: KxTheme.greenText,
                                   border: KxTheme.greenBorder, weight: Font.Bold })
    readonly property var hot: ({ name: "hot", fill: KxTheme.errorFill, text: KxTheme.error, border: KxTheme.errorBorder,
                                  weight: Font.ExtraBold })
}
