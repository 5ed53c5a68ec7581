import QtQuick
import Tavirelo

// A small outlined button of the phone title page, 40 high with round ends: transparent with a thin border,
// its border, icon and text gold while selected. Only a pill that sets `toggled` reports a selected state.
DetailButton {
    id: root

    readonly property color tint: selected ? KxTheme.gold : KxTheme.textSoft

    height: 40
    radius: 20
    backgroundColor: "transparent"
    hoverBackgroundColor: KxTheme.hoverOverlay
    borderColor: selected ? KxTheme.gold : KxTheme.borderStrong
    foregroundColor: tint
    iconColor: tint
    iconSize: 18
    iconGap: 6
    horizontalPadding: 14
    fontSize: 13
    fontWeight: Font.DemiBold
    toggled: null
}
