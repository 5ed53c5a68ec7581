import QtQuick
import Tavirelo

// Every tappable control of the free catalogue pages: one accessible button named `label`, with its selected
// state, focusable by keyboard and remote with the thin gold ring. Without an action it is inert: it takes
// no focus and keeps the default cursor.
StoryTap {
    property bool selected: false

    enabled: action !== null
    Accessible.selected: selected
}
