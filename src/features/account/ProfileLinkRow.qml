import QtQuick
import Tavirelo

// A tappable row at least 52 high: the title on the left, a small muted hint and "›" on the right.
Rectangle {
    id: root

    property string title
    property string hint
    property var action: null

    implicitHeight: Math.max(52, titleText.implicitHeight + 24)
    radius: 12
    color: hover.hovered || activeFocus ? KxTheme.surfaceHigh : KxTheme.surface
    activeFocusOnTab: true

    Accessible.role: Accessible.Link
    Accessible.name: title
    Accessible.description: hint
    Accessible.onPressAction: run()

    function run() {
        if (action)
            action()
    }

    Keys.onPressed: event => {
        if (KxFocus.isActivationKey(event.key, event.modifiers)) {
            event.accepted = true
            run()
        }
    }

    KxText {
        id: titleText
        anchors { left: parent.left; leftMargin: 16; right: hintText.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
        text: root.title
        elide: Text.ElideRight
        font.pixelSize: 14
    }
    KxText {
        id: hintText
        anchors { right: chevron.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
        text: root.hint
        color: KxTheme.textMuted
        font.pixelSize: 12
    }
    KxText {
        id: chevron
        anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
        text: "›"
        color: KxTheme.textMuted
        font.pixelSize: 18
    }
    KxFocusRing {
        visible: root.activeFocus
        contentRadius: root.radius
        ringWidth: 3
        gap: 2
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: root.run() }
}
