import QtQuick
import Tavirelo

// One TV settings row: the label (and a muted hint) on the left, "‹ value ›" on the right. Left runs the
// previous action and right the next one; select runs the next action too; up and down move the focus
// between the rows of its column.
// Light with dark text while focused.
KxTvFocusable {
    id: root

    property string label
    property string value
    property string hint
    property var previousAction: null
    property var nextAction: null

    readonly property color textColor: focused ? KxTheme.background : KxTheme.textPrimary

    action: () => root.nextAction()
    radius: 16
    semanticLabel: label + ", " + value
    implicitHeight: hint !== "" ? 76 : 64
    padding: 0

    // The focusable takes the activation keys; the arrows reach these handlers and stop here.
    Keys.onLeftPressed: event => {
        root.previousAction()
        event.accepted = true
    }
    Keys.onRightPressed: event => {
        root.nextAction()
        event.accepted = true
    }
    Keys.onUpPressed: event => {
        const above = root.nextItemInFocusChain(false)
        if (above && above.y < root.y && above.parent === root.parent)
            above.forceActiveFocus(Qt.BacktabFocusReason)
        event.accepted = true
    }
    Keys.onDownPressed: event => {
        const below = root.nextItemInFocusChain(true)
        if (below && below.y > root.y && below.parent === root.parent)
            below.forceActiveFocus(Qt.TabFocusReason)
        event.accepted = true
    }

    background: Rectangle {
        radius: 16
        color: root.focused ? KxTheme.textPrimary : KxTheme.surface
    }

    contentItem: Item {
        Column {
            anchors { left: parent.left; leftMargin: 24; right: valueBox.left; rightMargin: 16
                      verticalCenter: parent.verticalCenter }
            spacing: 4

            KxText {
                width: parent.width
                text: root.label
                font.family: textStyle.family
                font.pixelSize: 18
                font.weight: Font.DemiBold
                color: root.textColor
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            KxText {
                width: parent.width
                visible: root.hint !== ""
                text: root.hint
                font.family: textStyle.family
                font.pixelSize: 14
                color: root.focused ? KxTheme.surfaceHigh : KxTheme.textMuted
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }

        Row {
            id: valueBox
            anchors { right: parent.right; rightMargin: 20; verticalCenter: parent.verticalCenter }
            spacing: 8

            KxText {
                text: "‹"
                font.family: textStyle.family
                font.pixelSize: 22
                color: root.textColor
            }
            KxText {
                objectName: "tv-row-value"
                width: Math.max(170, implicitWidth)
                horizontalAlignment: Text.AlignHCenter
                text: root.value
                font.family: textStyle.family
                font.pixelSize: 18
                font.weight: Font.Bold
                color: root.focused ? KxTheme.background : KxTheme.gold
            }
            KxText {
                text: "›"
                font.family: textStyle.family
                font.pixelSize: 22
                color: root.textColor
            }
        }
    }
}
