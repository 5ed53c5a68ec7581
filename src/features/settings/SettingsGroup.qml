import QtQuick
import Tavirelo

// A titled group of the settings list: the title in capitals, muted and bold, then its rows in one card.
Column {
    id: root

    property string title
    default property alias rows: card.rows

    spacing: 6

    KxText {
        objectName: "settings-group-title"
        text: root.title.toUpperCase()
        font.family: textStyle.family
        font.pixelSize: 12
        font.weight: Font.Bold
        font.letterSpacing: 0.5
        color: KxTheme.textMuted
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    SettingsCard {
        id: card
        width: root.width
    }
}
