import QtQuick
import Tavirelo

// One switch of the TV preferences: the label and a pill "Bật" (green) or "Tắt" (grey); select flips it.
// Light with dark text while focused.
KxTvFocusable {
    id: root

    property string label
    property bool value: false
    property var toggleAction: null

    readonly property color textColor: focused ? KxTheme.background : KxTheme.textPrimary

    focusScale: 1.02
    radius: 16
    padding: 0
    semanticLabel: label + ": " + (value ? "bật" : "tắt")
    action: () => { if (root.toggleAction) root.toggleAction(!root.value) }

    background: Rectangle {
        radius: 16
        color: root.focused ? KxTheme.textPrimary : KxTheme.surfaceHigh
    }

    contentItem: Item {
        implicitHeight: 64

        KxText {
            anchors { left: parent.left; leftMargin: 24; right: pill.left; rightMargin: 16; verticalCenter: parent.verticalCenter }
            text: root.label
            textStyle: KxTextStyle { size: 19; weight: 600; color: root.textColor }
            elide: Text.ElideRight
            Accessible.ignored: true
        }
        Rectangle {
            id: pill

            anchors { right: parent.right; rightMargin: 20; verticalCenter: parent.verticalCenter }
            width: pillText.implicitWidth + 28
            height: 34
            radius: 17
            color: root.value ? KxTheme.green : KxTheme.border

            KxText {
                id: pillText

                anchors.centerIn: parent
                text: root.value ? "Bật" : "Tắt"
                textStyle: KxTextStyle { size: 15; weight: 700; color: root.value ? KxTheme.background : KxTheme.textMuted }
                Accessible.ignored: true
            }
        }
    }
}
