import QtQuick
import Tavirelo

// The tappable wrapper of story controls: one button with the given label (the content's own semantics
// hidden), a hand cursor and a thin gold ring while focused, no zoom. Without an action it cannot be
// activated.
KxTvFocusable {
    id: root

    padding: 0
    focusScale: 1
    ringWidth: 2
    ringGap: 1

    Component.onCompleted: if (contentItem) contentItem.Accessible.ignored = true
}
