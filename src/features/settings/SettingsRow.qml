import QtQuick
import Tavirelo

// One row of a SettingsCard: the label (and a hint under it when there is one) on the left, the trailing
// control on the right after a 12-point gap. With a tap action the row highlights on hover, runs the action
// on a tap or on an activation key, and shows the focus ring; without one it is inert.
Item {
    id: root

    property string label
    property string hint
    property var tapAction: null
    property real minHeight: 50
    property Component trailing: null

    readonly property bool active: enabled && tapAction !== null
    // The first shown row of its card draws no divider.
    readonly property bool dividerAbove: parent !== null && parent.visibleChildren.length > 0
                                         && parent.visibleChildren[0] !== root

    function activate() {
        if (active)
            tapAction()
    }

    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(minHeight, Math.max(texts.implicitHeight, trailingLoader.implicitHeight) + 20)
    activeFocusOnTab: active

    Keys.onPressed: event => {
        if (root.active && KxFocus.isActivationKey(event.key, event.modifiers)) {
            root.activate()
            event.accepted = true
        }
    }

    Rectangle {
        anchors.fill: parent
        color: KxTheme.surfaceHigh
        visible: root.active && hover.hovered
    }

    Rectangle {
        objectName: "settings-divider"
        width: parent.width
        height: 1
        color: KxTheme.border
        visible: root.dividerAbove
    }

    Column {
        id: texts

        anchors { left: parent.left; leftMargin: 16; right: trailingLoader.left; rightMargin: 12
                  verticalCenter: parent.verticalCenter }
        spacing: 2

        KxText {
            width: parent.width
            text: root.label
            font.family: textStyle.family
            font.pixelSize: 14
            color: root.enabled ? KxTheme.textPrimary : KxTheme.textFaint
            wrapMode: Text.Wrap
        }
        KxText {
            width: parent.width
            visible: root.hint !== ""
            text: root.hint
            font.family: textStyle.family
            font.pixelSize: 11
            lineHeight: 1.0
            lineHeightMode: Text.ProportionalHeight
            color: KxTheme.textMuted
            wrapMode: Text.Wrap
        }
    }

    Loader {
        id: trailingLoader
        anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
        sourceComponent: root.trailing
    }

    KxFocusRing {
        visible: root.activeFocus
        contentRadius: 14
        ringWidth: 2
        gap: -2
    }

    HoverHandler {
        id: hover
        enabled: root.active
        cursorShape: Qt.PointingHandCursor
    }

    TapHandler {
        enabled: root.active
        onTapped: root.activate()
    }

    Accessible.role: root.active ? Accessible.Button : Accessible.StaticText
    Accessible.name: root.hint !== "" ? root.label + ", " + root.hint : root.label
    Accessible.onPressAction: root.activate()
}
