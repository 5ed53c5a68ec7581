#pragma once

// Questions about the focus tree that the focus keeper and the TV focus guard ask, for QML as KxFocus.
// "Focusable" means visible, enabled and part of the Tab chain; "reading order" is top to bottom, then
// left to right among items that share a row.

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

namespace tavirelo::ui {

class KxFocus : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(KxFocus)
    QML_SINGLETON

public:
    using QObject::QObject;

    // The first focusable descendant of scope in reading order, whatever the scope remembers as
    // focused; null when there is none.
    Q_INVOKABLE QQuickItem* firstFocusableIn(QQuickItem* scope) const;
    // Whether a real item holds keyboard focus in the window: a control (which Qt marks as a focus scope
    // too) or any other item, but not a scope that only groups items.
    Q_INVOKABLE bool holdsRealFocus(QQuickWindow* window) const;
    // Keeps focus inside scope: when the scope lacks focus, or its focus ends on a scope that only groups
    // items, focuses its first focusable. Returns whether focus moved.
    Q_INVOKABLE bool keepFocusIn(QQuickItem* scope) const;
    // As keepFocusIn, but while no real item holds the window's focus, a focusable item inside that the
    // scope's focus chain already names (focused before the scope was shown) keeps it and gets the active
    // focus. Returns whether focus moved to another item.
    Q_INVOKABLE bool placeInitialFocus(QQuickItem* scope) const;
    // Whether the window's focus is on an item the Tab key reaches (a control), not on a page or a scope.
    Q_INVOKABLE bool focusIsOnControl(QQuickWindow* window) const;
    // Focuses the first focusable of the innermost focused scope of the window (descending from the
    // root through each scope's remembered scope). Returns whether focus moved.
    Q_INVOKABLE bool refocusInnermostScope(QQuickWindow* window) const;
    // Moves focus from the window's focus item to the next (forward) or previous item of the Tab chain when
    // that item is scope or inside it, so that arrow keys walk a view without leaving it. Returns whether
    // focus moved.
    Q_INVOKABLE bool stepFocusWithin(QQuickItem* scope, bool forward) const;
    // Whether the window's focus item is scope or inside it (false without focus).
    Q_INVOKABLE bool focusIsWithin(QQuickItem* scope) const;
    // Enter, numpad Enter, Select and Space, each without other modifiers: the keys that activate a
    // focused button or item.
    Q_INVOKABLE bool isActivationKey(int key, int modifiers) const;
};

}  // namespace tavirelo::ui
