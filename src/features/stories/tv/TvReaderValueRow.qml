import QtQuick
import QtQuick.Layouts
import Tavirelo

// A row of the TV reader's settings panel: its label and value between two chevrons; Left and Right
// (and OK, which steps forward) change the value in place through `changeAction(step)`.
KxTvFocusable {
    id: root

    property string label
    property string value
    property var changeAction: null
    // Shown in place of the value text when given; it sees `focusedRow`.
    property Component valueView: null

    radius: 12
    ringWidth: 4
    ringGap: 3
    focusScale: 1.0
    semanticLabel: label + ": " + value
    action: () => changeAction(1)
    implicitHeight: 54

    Keys.onLeftPressed: event => { root.changeAction(-1); event.accepted = true }
    Keys.onRightPressed: event => { root.changeAction(1); event.accepted = true }

    contentItem: Rectangle {
        radius: 12
        color: root.focused ? KxTheme.textPrimary : KxTheme.surfaceHigh
        Behavior on color { ColorAnimation { duration: 120 } }

        RowLayout {
            anchors { fill: parent; leftMargin: 14; rightMargin: 14 }
            spacing: 4

            TvReaderText {
                Layout.fillWidth: true
                text: root.label
                tone: root.focused ? KxTheme.background : KxTheme.textSoft
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            KxIcon {
                svg: KxIcons.chevronRight
                rotation: 180
                size: 24
                color: root.focused ? KxTheme.background : KxTheme.textMuted
            }
            Item {
                Layout.minimumWidth: 96
                Layout.maximumWidth: 170
                Layout.preferredWidth: Math.max(96, Math.min(170, shownView.active ? shownView.implicitWidth : valueText.implicitWidth))
                Layout.fillHeight: true

                TvReaderText {
                    id: valueText
                    objectName: "tv-reader-row-value"
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, 170)
                    visible: root.valueView === null
                    text: root.value
                    size: 18
                    weight: 700
                    tone: root.focused ? KxTheme.background : KxTheme.textPrimary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Loader {
                    id: shownView
                    readonly property bool focusedRow: root.focused
                    anchors.centerIn: parent
                    active: root.valueView !== null
                    sourceComponent: root.valueView
                }
            }
            KxIcon {
                svg: KxIcons.chevronRight
                size: 24
                color: root.focused ? KxTheme.background : KxTheme.textMuted
            }
        }
    }
}
