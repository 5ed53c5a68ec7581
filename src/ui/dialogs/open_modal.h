#pragma once

// Whether a question (a modal dialog or sheet) holds a window: shortcuts and timers of the view below leave
// the keyboard and the screen to it while it is open.

class QQuickItem;
class QQuickWindow;

namespace tavirelo::ui {

// An open modal popup anywhere in the window. A popup is a child object of the item that made it, wherever
// its box is shown.
bool holdsOpenModal(const QQuickWindow& window);

// The view is shown and no question holds its window: a view's own timers act only then.
bool isViewCurrent(const QQuickItem& view);

}  // namespace tavirelo::ui
