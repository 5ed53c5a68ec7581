import QtQuick
import Tavirelo

// Every tappable story control: its content as one accessible button named `label` (the content's own
// semantics hidden), a hand cursor while it has an action, focusable for keyboards and remotes (Enter,
// numpad Enter, Select, Space, game button A) with a thin gold ring and no zoom. Without an action it
// cannot be activated.
KxTvFocusable {
    id: root

    property string label

    semanticLabel: label
    ringWidth: 2
    ringGap: 1
    focusScale: 1.0
    padding: 0
    Accessible.role: Accessible.Button
    Accessible.ignored: false

    Binding {
        target: root.contentItem
        property: "Accessible.ignored"
        value: true
        when: root.contentItem !== null
    }
}
