import QtQuick
import Tavirelo

// One perk of VIP: a gold check (or a bullet) and the line.
Row {
    id: root

    property string text
    property bool bullet: false

    spacing: 10

    KxIcon {
        visible: !root.bullet
        svg: VipIcons.perkCheck
        size: 18
        color: KxTheme.gold
    }
    VipText {
        visible: root.bullet
        text: "•"
        color: KxTheme.gold
    }
    VipText {
        width: root.width - 28
        wrapMode: Text.Wrap
        text: root.text
        size: 14
        color: KxTheme.textSoft
    }
}
