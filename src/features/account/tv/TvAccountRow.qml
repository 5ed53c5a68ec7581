import QtQuick
import Tavirelo

// A tile of the TV account menu, 56 high: the label on the left, the value (when there is one) on the
// right. Dark with light text (a danger label orange-red); light with dark text while focused. Spoken as
// the label and the value without its "›".
KxTvFocusable {
    id: root

    property string label
    property string value
    property bool danger: false

    implicitHeight: 56
    padding: 0
    radius: 16
    semanticLabel: value === "" ? label : label + ", " + value.replace("›", "").trim()

    contentItem: Rectangle {
        radius: 16
        color: root.focused ? KxTheme.textPrimary : KxTheme.surface

        KxText {
            id: labelText
            anchors { left: parent.left; leftMargin: 20; right: valueText.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
            text: root.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            Accessible.ignored: true
            textStyle: KxTextStyle { weight: 600; size: 18; color: root.focused ? KxTheme.background : root.danger ? KxTheme.error : KxTheme.textPrimary }
        }
        KxText {
            id: valueText
            objectName: "tv-account-row-value"
            anchors { right: parent.right; rightMargin: 20; verticalCenter: parent.verticalCenter }
            // The label keeps its room first; the value gets the rest, and at least two fifths.
            width: root.value === "" ? 0 : Math.min(implicitWidth, Math.max(parent.width * 0.4, parent.width - 52 - labelText.implicitWidth))
            text: root.value
            textFormat: Text.PlainText
            elide: Text.ElideRight
            Accessible.ignored: true
            textStyle: KxTextStyle { size: 16; color: root.focused ? KxTheme.surfaceHigh : KxTheme.textSoft }
        }
    }
}
