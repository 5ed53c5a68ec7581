import QtQuick
import Tavirelo
import QtQuick.Templates as T

// A surface of the title page that a tap, a click or a key runs: Enter, numpad Enter, Select and Space
// (each key repeat runs it again). Its content is `contentItem` (over an optional `background`), which
// reads `hoverHighlight` to draw its hovered look. Tab reaches it; while it holds the keyboard focus the
// gold ring (width 3, gap 2) surrounds it. A click takes no focus.
//
// Properties:
//   contentItem      the content, placed inside the paddings
//   background       drawn behind the content, over the whole box; null for none
//   padding, horizontalPadding, verticalPadding, leftPadding, rightPadding, topPadding, bottomPadding
//                    room around the content (0 unless set)
//   action           function run by a tap or an activation key; null disables the control: no taps, no
//                    keys, no focus, the basic cursor, no hover look and no ring
//   radius           corner radius of the ring (and for the content to follow)
//   accessibleLabel  "" leaves the content's accessibility nodes as they are; a text exposes the control
//                    as one button of that name, enabled with an action, hiding the content's nodes
//   toggled          null, or a boolean reported to accessibility as the checked state
//   hoverHighlight   (read-only) the pointer is over it, only while enabled
//   focusHighlight   (read-only) it holds the keyboard focus, only while enabled
Item {
    id: root

    property var action: null
    property real radius: 0
    property string accessibleLabel
    property var toggled: null

    property alias contentItem: frame.contentItem
    property alias background: frame.background
    property alias padding: frame.padding
    property alias horizontalPadding: frame.horizontalPadding
    property alias verticalPadding: frame.verticalPadding
    property alias leftPadding: frame.leftPadding
    property alias rightPadding: frame.rightPadding
    property alias topPadding: frame.topPadding
    property alias bottomPadding: frame.bottomPadding

    readonly property bool hoverHighlight: enabled && hover.hovered
    readonly property bool focusHighlight: enabled && activeFocus

    function activate() {
        if (enabled && root.action)
            root.action()
    }

    enabled: typeof action === "function"
    activeFocusOnTab: true
    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    Keys.onPressed: event => {
        if (KxFocus.isActivationKey(event.key, event.modifiers)) {
            root.activate()
            event.accepted = true
        }
    }

    // Lays the content out; the accessible node, when there is one, is the tappable itself.
    T.Control {
        id: frame

        anchors.fill: parent
        implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
        implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
        padding: 0
        focusPolicy: Qt.NoFocus
        hoverEnabled: false
        Accessible.ignored: true
    }

    HoverHandler {
        id: hover

        objectName: "movie-tap-cursor"
        cursorShape: root.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    // Grabs the press: a tappable inside another one (a row's button) runs only its own action.
    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: root.activate()
    }

    KxFocusRing {
        visible: root.focusHighlight
        contentRadius: root.radius
        ringWidth: 3
        gap: 2
    }

    Accessible.role: accessibleLabel !== "" ? Accessible.Button : Accessible.NoRole
    Accessible.ignored: accessibleLabel === ""
    Accessible.name: accessibleLabel
    Accessible.checkable: toggled !== null && toggled !== undefined
    Accessible.checked: toggled === true
    Accessible.focusable: accessibleLabel !== ""
    Accessible.onPressAction: activate()
}
