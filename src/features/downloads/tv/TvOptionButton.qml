import QtQuick
import Tavirelo

// One choice of the TV no-space dialog: as wide as its column, 56 high, its text left-aligned on one line;
// light with dark bold text while focused.
KxTvFocusable {
    id: root

    property string label

    implicitHeight: 56
    radius: 14
    semanticLabel: label

    background: Rectangle {
        radius: root.radius
        color: root.focused ? KxTheme.textPrimary : KxTheme.surfaceHigh
    }
    contentItem: Item {
        DlText {
            anchors { left: parent.left; right: parent.right; leftMargin: 22; rightMargin: 22; verticalCenter: parent.verticalCenter }
            size: 17
            text: root.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.weight: root.focused ? Font.Bold : Font.Normal
            color: root.focused ? KxTheme.background : KxTheme.textPrimary
            Accessible.ignored: true
        }
    }
}
