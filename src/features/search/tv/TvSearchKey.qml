import QtQuick
import Tavirelo

// A key of the TV search keyboard, 50 high: a character key turns light while focused; an action key
// keeps its dark green panel and shows focus by the ring only.
KxTvFocusable {
    id: root

    property string label
    property bool actionKey: false

    height: 50
    padding: 0
    radius: 10
    focusScale: 1
    ringWidth: 4
    ringGap: 3
    semanticLabel: label

    contentItem: Rectangle {
        radius: 10
        color: root.actionKey ? KxTheme.greenFill : root.focused ? KxTheme.textPrimary : KxTheme.surfaceHigh

        KxText {
            anchors.centerIn: parent
            text: root.label
            textFormat: Text.PlainText
            font.pixelSize: root.actionKey ? 16 : 20
            font.weight: Font.DemiBold
            color: !root.actionKey && root.focused ? KxTheme.background : KxTheme.textPrimary
            Accessible.ignored: true
        }
    }
}
