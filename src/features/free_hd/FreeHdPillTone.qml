pragma Singleton
import QtQuick

// The colours of FreeHdPill: border, fill and text when selected and when not.
QtObject {
    readonly property var gold: ({
        selectedBorder: KxTheme.gold, selectedFill: KxTheme.goldFill, selectedText: KxTheme.goldHover,
        border: KxTheme.border, fill: KxTheme.transparent, text: KxTheme.textMuted
    })
}
