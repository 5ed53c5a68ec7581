pragma Singleton
import QtQuick

// The colours of FreeHdPill (border, fill and text when selected and when not) and the placeholder colours
// of the cards, chosen by position mod 6.
QtObject {
    readonly property var placeholderColours: ["#ff2a2140", "#ff1e2a3a", "#ff2a1e2a", "#ff203024", "#ff302a1a", "#ff1a2a30"]
    readonly property var gold: ({
        selectedBorder: KxTheme.gold, selectedFill: KxTheme.goldFill, selectedText: KxTheme.goldHover,
        border: KxTheme.border, fill: KxTheme.transparent, text: KxTheme.textMuted
    })
}
