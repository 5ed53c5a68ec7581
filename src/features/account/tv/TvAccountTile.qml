import QtQuick
import Tavirelo

// A tile of the TV account views: the title over the subtitle on the left, the trailing text on the right,
// each on one line. Dark with light text; light with dark text while focused. Spoken as one button.
KxTvFocusable {
    id: root

    property string title
    property string subtitle
    property string trailing

    implicitHeight: 64
    padding: 0
    radius: 16
    semanticLabel: [title, subtitle, trailing].filter(part => part !== "").join(", ")

    contentItem: Rectangle {
        radius: 16
        color: root.focused ? KxTheme.textPrimary : KxTheme.surface

        Column {
            anchors { left: parent.left; leftMargin: 22; right: trailingText.left; rightMargin: 16; verticalCenter: parent.verticalCenter }
            spacing: 3

            KxText {
                width: parent.width
                text: root.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                Accessible.ignored: true
                textStyle: KxTextStyle { weight: 600; size: 18; color: root.focused ? KxTheme.background : KxTheme.textPrimary }
            }
            KxText {
                objectName: "tv-tile-subtitle"
                visible: root.subtitle !== ""
                width: parent.width
                text: root.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                Accessible.ignored: true
                textStyle: KxTextStyle { size: 16; color: root.focused ? KxTheme.surfaceHigh : KxTheme.textMuted }
            }
        }
        KxText {
            id: trailingText
            anchors { right: parent.right; rightMargin: 22; verticalCenter: parent.verticalCenter }
            width: root.trailing === "" ? 0 : Math.min(implicitWidth, parent.width / 2)
            text: root.trailing
            textFormat: Text.PlainText
            elide: Text.ElideRight
            Accessible.ignored: true
            textStyle: KxTextStyle { weight: 500; size: 16; color: root.focused ? KxTheme.background : KxTheme.textSoft }
        }
    }
}
