import QtQuick
import Tavirelo

// The pill of the TV story views' pagers, part tabs, voices and filters. It takes focus only when it is
// enabled and has an action; a disabled one is skipped by the arrow keys.
KxTvFocusable {
    id: root

    property string label
    property bool selected: false
    property bool chipEnabled: true
    property string accessibleLabel

    readonly property color textColor: focused ? KxTheme.background
                                     : !enabled ? KxTheme.textFaint
                                     : selected ? KxTheme.gold : KxTheme.textSoft

    enabled: chipEnabled && action !== null
    radius: 22
    ringWidth: 3
    ringGap: 2
    focusScale: 1.0
    semanticLabel: accessibleLabel !== "" ? accessibleLabel : label
    Accessible.role: Accessible.Button

    contentItem: Rectangle {
        implicitWidth: text.implicitWidth + 36
        implicitHeight: 44
        radius: 22
        color: root.focused ? KxTheme.textPrimary : root.selected ? KxTheme.goldFill : KxTheme.surface
        border.width: 1
        border.color: !root.focused && root.selected ? KxTheme.gold : KxTheme.border

        TvStoryText {
            id: text
            anchors { fill: parent; leftMargin: 18; rightMargin: 18 }
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: root.label
            elide: Text.ElideRight
            maximumLineCount: 1
            tone: root.textColor
            weight: root.focused || root.selected ? 700 : 600
            Accessible.ignored: true
        }
    }
}
