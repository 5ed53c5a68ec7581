import QtQuick
import Tavirelo

// A field of a TV form: the label above the value (or the hint while empty) and a keyboard icon. OK or
// Enter runs `action`, which opens the value for editing; a tile that is not enabled cannot be run. It
// turns light while focused and keeps its size.
KxTvFocusable {
    id: root

    property string label
    property string value
    property string hint

    readonly property color contentColor: focused ? KxTheme.background : KxTheme.textPrimary
    readonly property string keyboardIcon: '<svg viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2.0" stroke-linecap="round" stroke-linejoin="round" xmlns="http://www.w3.org/2000/svg"><rect x="2" y="6" width="20" height="12" rx="2"/><path d="M6 10h.01M10 10h.01M14 10h.01M18 10h.01M7 14h10"/></svg>'

    implicitHeight: 84
    radius: 16
    ringWidth: 4
    ringGap: 3
    focusScale: 1.0
    leftPadding: 22
    rightPadding: 22
    semanticLabel: value === "" ? label + ", chưa nhập"
                 : value.startsWith("•") ? label + ", đã nhập"
                 : label + ", " + value

    background: Rectangle {
        objectName: "tv-input-tile-box"
        radius: root.radius
        color: root.focused ? KxTheme.textPrimary : KxTheme.surface
        border.width: 1
        border.color: root.focused ? KxTheme.textPrimary : KxTheme.border
    }

    contentItem: Item {
        implicitHeight: texts.implicitHeight

        Column {
            id: texts
            anchors.left: parent.left
            anchors.right: icon.left
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            KxText {
                width: parent.width
                text: root.label
                elide: Text.ElideRight
                maximumLineCount: 1
                textStyle: KxTextStyle { weight: 600; size: 16; color: root.contentColor }
            }
            KxText {
                objectName: "tv-input-tile-value"
                width: parent.width
                text: root.value !== "" ? root.value : root.hint
                elide: Text.ElideRight
                maximumLineCount: 1
                textStyle: root.value !== "" ? valueStyle : hintStyle

                KxTextStyle { id: valueStyle; weight: 700; size: 20; color: root.contentColor }
                KxTextStyle { id: hintStyle; weight: 400; size: 20; color: root.focused ? KxTheme.textFaint : KxTheme.textMuted }
            }
        }
        KxIcon {
            id: icon
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            svg: root.keyboardIcon
            size: 28
            color: root.contentColor
        }
    }
}
