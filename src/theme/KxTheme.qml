pragma Singleton
import QtQuick

// The application's one theme, a dark one: the palette of named colour tokens, the colour roles the
// controls draw with, and the state rules of the standard controls. Interaction states are passed as
// { disabled, hovered, focused, pressed, selected, dragged, error }; the first matching rule wins.
QtObject {
    // Palette.
    readonly property color background: "#ff0a0f0c"
    readonly property color surfaceLow: "#ff0e1510"
    readonly property color surface: "#ff141c17"
    readonly property color surfaceHigh: "#ff1e2a22"
    readonly property color border: "#ff2a3a2f"
    readonly property color borderSoft: "#ff223027"
    readonly property color borderStrong: "#ff3a4b3f"
    readonly property color textPrimary: "#fff4f2ed"
    readonly property color textSoft: "#ffc8d0ca"
    readonly property color textMuted: "#ffa4aea7"
    readonly property color textFaint: "#ff7f8a82"
    readonly property color textSynopsis: "#ffb8c1ba"
    readonly property color gold: "#ffe9c04f"
    readonly property color goldHover: "#fff6da86"
    readonly property color textOnGold: "#ff1a1405"
    readonly property color goldContainer: "#ff1d1b0d"
    readonly property color goldFill: "#ff2a2611"
    readonly property color goldToneFill: "#ff2a2410"
    readonly property color goldBorder: "#ff6b5a1e"
    readonly property color goldPale: "#ffd2c48e"
    readonly property color green: "#ff6bd34e"
    readonly property color greenFill: "#ff11261a"
    readonly property color greenBorder: "#ff2e6b35"
    readonly property color greenText: "#ffa9e59a"
    readonly property color orange: "#ffffa53a"
    readonly property color error: "#ffff8a65"
    readonly property color errorFill: "#ff2a1512"
    readonly property color errorBorder: "#ff7a3326"
    readonly property color errorText: "#fff2b5a3"
    readonly property color scrimSheet: "#b8050806"
    readonly property color scrimDialog: "#bf050806"
    readonly property color scrimTv: "#c7050806"
    readonly property color transparent: "#00000000"

    // Status boxes: fill, border and text of each tone.
    readonly property var toneGreen: ({ fill: greenFill, border: greenBorder, text: greenText })
    readonly property var toneGold: ({ fill: goldToneFill, border: goldBorder, text: goldHover })
    readonly property var toneError: ({ fill: errorFill, border: errorBorder, text: errorText })
    readonly property var toneNeutral: ({ fill: surface, border: border, text: textMuted })

    // Colour roles of the dark scheme.
    readonly property QtObject scheme: QtObject {
        readonly property color primary: "#ffe9c04f"
        readonly property color textOnPrimary: "#ff1a1405"
        readonly property color primaryContainer: "#ff1d1b0d"
        readonly property color textOnPrimaryContainer: "#ffe9c04f"
        readonly property color secondary: "#ff6bd34e"
        readonly property color textOnSecondary: "#ff0a0f0c"
        readonly property color secondaryContainer: "#ff11261a"
        readonly property color textOnSecondaryContainer: "#ffa9e59a"
        readonly property color tertiary: "#ffffa53a"
        readonly property color textOnTertiary: "#ff1a1405"
        readonly property color error: "#ffff8a65"
        readonly property color textOnError: "#ff1a1405"
        readonly property color errorContainer: "#ff2a1512"
        readonly property color textOnErrorContainer: "#fff2b5a3"
        readonly property color surface: "#ff141c17"
        readonly property color textOnSurface: "#fff4f2ed"
        readonly property color surfaceDim: "#ff0a0f0c"
        readonly property color surfaceContainerLowest: "#ff0a0f0c"
        readonly property color surfaceContainerLow: "#ff0e1510"
        readonly property color surfaceContainer: "#ff141c17"
        readonly property color surfaceContainerHigh: "#ff1e2a22"
        readonly property color surfaceContainerHighest: "#ff2a3a2f"
        readonly property color surfaceBright: "#ff2a3a2f"
        readonly property color textOnSurfaceVariant: "#ffa4aea7"
        readonly property color outline: "#ff2a3a2f"
        readonly property color outlineVariant: "#ff223027"
        readonly property color shadow: "#ff000000"
        readonly property color scrim: "#b8050806"
        readonly property color inverseSurface: "#fff4f2ed"
        readonly property color textOnInverseSurface: "#ff0a0f0c"
        readonly property color inversePrimary: "#ff1a1405"
    }

    // Overlays and global colours.
    readonly property color focusOverlay: "#2ee9c04f"
    readonly property color hoverOverlay: "#0ff4f2ed"
    readonly property color splashOverlay: "#14f4f2ed"
    readonly property color highlightOverlay: "#00000000"
    readonly property color selection: "#59e9c04f"
    readonly property color cursor: gold
    readonly property color divider: borderSoft

    // Measures.
    readonly property int radius: 12
    readonly property int iconSize: 22
    readonly property int dialogRadius: 20
    readonly property int sheetRadius: 24
    readonly property int tooltipRadius: 10
    readonly property int scrollbarThickness: 6
    readonly property int focusSideWidth: 3

    // The text roles of the standard controls.
    readonly property QtObject textTheme: QtObject {
        readonly property KxTextStyle displayLarge: KxTextStyles.heroTitleTv
        readonly property KxTextStyle displayMedium: KxTextStyles.heroTitleDesktop
        readonly property KxTextStyle displaySmall: KxTextStyles.dialogTitleTv
        readonly property KxTextStyle headlineLarge: KxTextStyles.pageHeading
        readonly property KxTextStyle headlineMedium: KxTextStyles.heroTitle
        readonly property KxTextStyle headlineSmall: KxTextStyles.pageTitle
        readonly property KxTextStyle titleLarge: KxTextStyles.pageTitle
        readonly property KxTextStyle titleMedium: KxTextStyles.sectionTitle
        readonly property KxTextStyle titleSmall: KxTextStyles.itemTitle
        readonly property KxTextStyle bodyLarge: KxTextStyles.input
        // The body style in the main text colour: what plain text of a page is drawn in.
        readonly property KxTextStyle bodyMedium: KxTextStyle { weight: 400; size: 14; lineHeight: 1.5 }
        readonly property KxTextStyle bodySmall: KxTextStyles.itemMeta
        readonly property KxTextStyle labelLarge: KxTextStyles.button
        readonly property KxTextStyle labelMedium: KxTextStyles.inputLabel
        readonly property KxTextStyle labelSmall: KxTextStyles.navLabel
    }

    // State rules of the standard controls.
    function filledButtonBackground(s) { return s.disabled ? border : s.hovered ? goldHover : gold }
    function filledButtonForeground(s) { return s.disabled ? textFaint : textOnGold }
    function elevatedButtonBackground(s) { return s.disabled ? surfaceHigh : border }
    function elevatedButtonForeground(s) { return s.disabled ? textFaint : textPrimary }
    function outlinedButtonForeground(s) { return s.disabled ? textFaint : textPrimary }
    function textButtonForeground(s) { return s.disabled ? textFaint : s.hovered ? goldHover : gold }
    function iconButtonForeground(s) { return textPrimary }
    // The side of filled, elevated, text and icon buttons: a gold side while focused, none otherwise.
    function buttonSide(s) { return s.focused ? { width: focusSideWidth, color: gold } : { width: 0, color: transparent } }
    // Outlined buttons fall back to their thin border when not focused.
    function outlinedButtonSide(s) { return s.focused ? { width: focusSideWidth, color: gold } : { width: 1, color: border } }
    function inputBorder(s) {
        if (s.disabled) return borderSoft
        if (s.error) return s.focused ? error : errorBorder
        return s.focused ? gold : border
    }
    function scrollbarThumb(s) { return s.hovered || s.dragged ? borderStrong : border }
    function checkboxFill(s) { return s.selected ? gold : transparent }
    function switchThumb(s) { return s.selected ? textOnGold : textMuted }
    function switchTrack(s) { return s.selected ? gold : border }
    function radioFill(s) { return s.selected ? gold : borderStrong }
}
