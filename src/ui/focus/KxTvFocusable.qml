import QtQuick
import Tavirelo
import QtQuick.Templates as T

// Makes its content focusable and activatable by keyboard, remote and pointer: Enter, numpad Enter,
// Select and Space (a held key repeats; not Space where `spaceActivates` is off, as in a text entry whose
// plugged-in keyboard must not press keys with it) or a tap run `action`. While focused it shows the gold ring and
// grows to focusScale. Without an action it still takes focus and shows the ring but is not a button.
// Content that depends on focus binds to `focused`.
T.Control {
    id: root

    property var action: null
    property bool autofocus: false
    property real radius: 14
    property real focusScale: 1.0
    property real ringWidth: 4
    property real ringGap: 3
    property string semanticLabel
    property bool showRing: true
    property bool spaceActivates: true
    // Follows focus however it arrived, not only focus from the keyboard.
    readonly property bool focused: activeFocus

    function activate() {
        if (enabled && action)
            action()
    }

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
    focusPolicy: Qt.TabFocus
    scale: focused ? focusScale : 1.0
    Behavior on scale {
        enabled: !KxAccessibility.reduceMotion
        NumberAnimation { duration: 180; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
    }

    Component.onCompleted: if (autofocus) forceActiveFocus()

    Keys.onPressed: event => {
        if (root.action && KxFocus.isActivationKey(event.key, event.modifiers) && (root.spaceActivates || event.key !== Qt.Key_Space)) {
            root.activate()
            event.accepted = true
        }
    }

    KxFocusRing {
        visible: root.focused && root.showRing
        contentRadius: root.radius
        ringWidth: root.ringWidth
        gap: root.ringGap
    }

    TapHandler {
        enabled: root.action !== null
        onTapped: root.activate()
    }

    HoverHandler {
        objectName: "kx-cursor"
        enabled: root.action !== null
        cursorShape: Qt.PointingHandCursor
    }

    Accessible.role: action ? Accessible.Button : Accessible.Grouping
    Accessible.name: semanticLabel
    Accessible.focusable: true
    Accessible.focused: focused
    Accessible.onPressAction: activate()
}
