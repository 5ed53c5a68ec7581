import QtQuick
import Tavirelo

// A key of the TV text entry, 46 high: light with dark text while focused; otherwise a function key is dark
// green and a character key near-black. Spoken as `semanticLabel`, else as its label. A plugged-in
// keyboard's space does not press it.
KxTvFocusable {
    id: root

    property string label
    property bool functionKey: false

    implicitHeight: 46
    padding: 0
    radius: 10
    spaceActivates: false
    Accessible.name: semanticLabel !== "" ? semanticLabel : label

    contentItem: Rectangle {
        implicitHeight: 46
        radius: 10
        color: root.focused ? KxTheme.textPrimary : root.functionKey ? KxTheme.greenFill : KxTheme.background

        KxText {
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 8)
            text: root.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            Accessible.ignored: true
            textStyle: KxTextStyle { weight: 700; size: root.functionKey ? 16 : 18; color: root.focused ? KxTheme.background : KxTheme.textPrimary }
        }
    }
}
