import QtQuick
import Tavirelo

// A button of the TV reader and its audio bar: an icon (or a spinner while busy) and a caption; gold when
// highlighted, a light pill when focused. Without an action it cannot take focus.
KxTvFocusable {
    id: root

    property string icon
    property bool iconMirrored: false
    property string caption
    property bool highlighted: false
    property bool busy: false
    property real size: 52

    readonly property color contentColor: highlighted ? KxTheme.textOnGold
                                        : focused ? KxTheme.background
                                        : !enabled ? KxTheme.textFaint : KxTheme.textPrimary

    enabled: action !== null
    radius: 14
    ringWidth: 4
    ringGap: 3
    focusScale: 1.0
    Accessible.name: semanticLabel

    contentItem: Rectangle {
        implicitWidth: Math.max(root.size, row.implicitWidth + 40)
        implicitHeight: root.size
        radius: 14
        color: root.highlighted ? (root.focused ? KxTheme.textPrimary : KxTheme.gold)
                                : (root.focused ? KxTheme.textPrimary : KxTheme.surfaceHigh)
        Behavior on color { ColorAnimation { duration: 120 } }

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8

            KxIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: !root.busy
                svg: root.icon
                size: root.size >= 52 ? 28 : 22
                color: root.contentColor
                rotation: root.iconMirrored ? 180 : 0
            }
            KxSpinner {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.busy
                size: 22
                color: root.contentColor
            }
            TvReaderText {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.caption !== ""
                text: root.caption
                tone: root.contentColor
                weight: root.focused ? 700 : 600
                Accessible.ignored: true
            }
        }
    }
}
