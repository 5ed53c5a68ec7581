import QtQuick

// The TV layout's button: a light pill when focused, a raised dark one otherwise, 56 high. Without a
// label it is a 56 by 56 square holding a 24 px icon. Without an action it cannot take focus.
KxTvFocusable {
    id: root

    property string label
    property string icon
    property real paddingX: 26
    readonly property bool iconOnly: label === ""
    readonly property color contentColor: focused ? KxTheme.background : KxTheme.textPrimary

    enabled: action !== null
    radius: 14
    ringWidth: 4
    ringGap: 3
    focusScale: 1.0
    Accessible.name: semanticLabel !== "" ? semanticLabel : label

    contentItem: Rectangle {
        implicitWidth: root.iconOnly ? 56 : row.implicitWidth + 2 * root.paddingX
        implicitHeight: 56
        radius: 14
        color: root.focused ? KxTheme.textPrimary : KxTheme.surfaceHigh
        Behavior on color { ColorAnimation { duration: 120 } }

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 10

            KxIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.icon !== ""
                svg: root.icon
                size: root.iconOnly ? 24 : 18
                color: root.contentColor
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: !root.iconOnly
                text: root.label
                textFormat: Text.PlainText
                font.family: "BeVietnamPro"
                font.pixelSize: 18
                font.weight: root.focused ? Font.Bold : Font.DemiBold
                color: root.contentColor
                Accessible.ignored: true
            }
        }
    }
}
