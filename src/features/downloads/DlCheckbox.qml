import QtQuick
import Tavirelo

// An 18 px rounded square: gold with a check when checked and enabled, else an outline.
Rectangle {
    property bool checked: false
    property bool enabled_: true
    readonly property bool filled: checked && enabled_

    width: 18
    height: 18
    radius: 4
    color: filled ? KxTheme.gold : "transparent"
    border.width: filled ? 0 : 1.5
    border.color: enabled_ ? KxTheme.textMuted : KxTheme.border

    KxIcon {
        anchors.centerIn: parent
        visible: parent.filled
        svg: KxIcons.check
        size: 14
        color: KxTheme.textOnGold
    }
}
