#include "ui/focus/focus_tree.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <algorithm>

namespace tavirelo::ui {
namespace {

bool canTakeFocus(const QQuickItem* item) {
    return item->isVisible() && item->isEnabled() && item->activeFocusOnTab();
}

void collectFocusables(QQuickItem* item, QList<QQuickItem*>& out) {
    for (QQuickItem* child : item->childItems()) {
        if (!child->isVisible() || !child->isEnabled()) continue;
        if (canTakeFocus(child)) out.append(child);
        collectFocusables(child, out);
    }
}

// Qt marks every control as a focus scope, the kit's buttons included. A scope in the sense of the focus
// tree only groups items: it does not take focus from the Tab key itself.
bool isGroupingScope(const QQuickItem* item) {
    return item->isFocusScope() && !item->activeFocusOnTab();
}

bool focusItem(QQuickItem* item) {
    if (!item || !canTakeFocus(item)) return false;
    item->forceActiveFocus(Qt::OtherFocusReason);
    return true;
}

}  // namespace

// Reading order: the top-most focusable, or the left-most of those sharing its row.
QQuickItem* KxFocus::firstFocusableIn(QQuickItem* scope) const {
    QList<QQuickItem*> focusables;
    if (scope) collectFocusables(scope, focusables);
    QList<QRectF> rects;
    rects.reserve(focusables.size());
    for (QQuickItem* item : focusables) rects.append(item->mapRectToItem(scope, item->boundingRect()));
    const auto top = std::min_element(rects.cbegin(), rects.cend(),
                                      [](const QRectF& a, const QRectF& b) { return a.top() < b.top(); });
    if (top == rects.cend()) return nullptr;
    qsizetype first = top - rects.cbegin();
    for (qsizetype i = 0; i < rects.size(); ++i) {
        const bool sharesRow = rects[i].top() < top->bottom() && rects[i].bottom() > top->top();
        if (sharesRow && rects[i].left() < rects[first].left()) first = i;
    }
    return focusables[first];
}

bool KxFocus::holdsRealFocus(QQuickWindow* window) const {
    const QQuickItem* focused = window ? window->activeFocusItem() : nullptr;
    return focused && !isGroupingScope(focused);
}

// A scope with active focus holds the window's focus item somewhere below it: at the end of the chain of
// items each scope remembers, through the nested scopes of a button.
bool KxFocus::keepFocusIn(QQuickItem* scope) const {
    if (!scope) return false;
    if (scope->hasActiveFocus() && holdsRealFocus(scope->window())) return false;
    return focusItem(firstFocusableIn(scope));
}

bool KxFocus::placeInitialFocus(QQuickItem* scope) const {
    if (!scope) return false;
    if (!holdsRealFocus(scope->window())) {
        for (QQuickItem* item = scope->scopedFocusItem(); item && item->isVisible(); item = item->scopedFocusItem()) {
            if (canTakeFocus(item)) {
                scope->forceActiveFocus(Qt::OtherFocusReason);
                return false;
            }
            if (!item->isFocusScope()) break;
        }
    }
    return keepFocusIn(scope);
}

bool KxFocus::focusIsOnControl(QQuickWindow* window) const {
    const QQuickItem* focused = window ? window->activeFocusItem() : nullptr;
    return focused && focused->activeFocusOnTab();
}

bool KxFocus::refocusInnermostScope(QQuickWindow* window) const {
    if (!window) return false;
    QQuickItem* scope = window->contentItem();
    while (QQuickItem* remembered = scope->scopedFocusItem()) {
        if (!isGroupingScope(remembered)) break;
        scope = remembered;
    }
    return focusItem(firstFocusableIn(scope));
}

bool KxFocus::stepFocusWithin(QQuickItem* scope, bool forward) const {
    QQuickItem* from = scope && scope->window() ? scope->window()->activeFocusItem() : nullptr;
    QQuickItem* next = from ? from->nextItemInFocusChain(forward) : nullptr;
    if (!next || (next != scope && !scope->isAncestorOf(next))) return false;
    next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool KxFocus::focusIsWithin(QQuickItem* scope) const {
    QQuickItem* focused = scope && scope->window() ? scope->window()->activeFocusItem() : nullptr;
    return focused && (focused == scope || scope->isAncestorOf(focused));
}

bool KxFocus::isActivationKey(int key, int modifiers) const {
    // Numpad Enter arrives with the keypad flag, which is not a modifier the user holds.
    if ((modifiers & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select || key == Qt::Key_Space;
}

}  // namespace tavirelo::ui
