import QtQuick
import Tavirelo

// A row that shows its current value in gold, followed by " ›" ("›" alone when the value is empty), and
// runs its tap action.
SettingsRow {
    id: root

    property string value

    trailing: KxText {
        objectName: "settings-row-value"
        width: Math.min(implicitWidth, root.width * 0.45)
        elide: Text.ElideMiddle
        text: root.value === "" ? "›" : root.value + " ›"
        font.family: textStyle.family
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: KxTheme.gold
    }
}
