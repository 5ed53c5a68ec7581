import QtQuick
import Tavirelo

// An action of a row on the TV downloads page. It draws no ring of its own: its row shows the ring while one
// of its chips has focus. Focused it is filled light with dark bold text; otherwise dark with light text,
// orange when destructive.
KxTvFocusable {
    id: root

    property string label
    property bool destructive: false

    radius: 10
    showRing: false
    semanticLabel: label
    leftPadding: 20
    rightPadding: 20

    background: Rectangle {
        implicitHeight: 42
        radius: root.radius
        color: root.focused ? KxTheme.textPrimary : KxTheme.surfaceHigh
        Behavior on color {
            enabled: !KxAccessibility.reduceMotion
            ColorAnimation { duration: 120 }
        }
    }
    contentItem: DlText {
        text: root.label
        size: 14
        font.weight: root.focused ? Font.Bold : Font.DemiBold
        color: root.focused ? KxTheme.textOnGold : root.destructive ? KxTheme.orange : KxTheme.textPrimary
        verticalAlignment: Text.AlignVCenter
        Behavior on color {
            enabled: !KxAccessibility.reduceMotion
            ColorAnimation { duration: 120 }
        }
    }
}
