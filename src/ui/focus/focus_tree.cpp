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

bool focusItem(QQuickItem* item) {
    if (!item || !canTakeFocus(item)) return false;
    item->forceActiveFocus(Qt::OtherFocusReason);
    return true;
}

}  // namespace

QList<QQuickItem*> focusablesInReadingOrder(QQuickItem* scope) {
    QList<QQuickItem*> remaining;
    if (!scope) return remaining;
    collectFocusables(scope, remaining);
    QList<QRectF> rects;
    rects.reserve(remaining.size());
    for (QQuickItem* item : remaining) rects.append(item->mapRectToItem(scope, item->boundingRect()));

    // Repeatedly take the top-most item, then the left-most of those sharing its row.
    QList<QQuickItem*> ordered;
    ordered.reserve(remaining.size());
    while (!remaining.isEmpty()) {
        const auto top = std::min_element(rects.cbegin(), rects.cend(),
                                          [](const QRectF& a, const QRectF& b) { return a.top() < b.top(); });
        const QRectF row = *top;
        qsizetype first = -1;
        for (qsizetype i = 0; i < rects.size(); ++i) {
            const bool inRow = rects[i].top() < row.bottom() && rects[i].bottom() > row.top();
            if (inRow && (first < 0 || rects[i].left() < rects[first].left())) first = i;
        }
        if (first < 0) first = top - rects.cbegin();  // an empty row: the top-most item alone
        ordered.append(remaining.takeAt(first));
        rects.removeAt(first);
    }
    return ordered;
}

QQuickItem* KxFocus::firstFocusableIn(QQuickItem* scope) const {
    return focusablesInReadingOrder(scope).value(0);
}

bool KxFocus::holdsRealFocus(QQuickWindow* window) const {
    const QQuickItem* focused = window ? window->activeFocusItem() : nullptr;
    return focused && !focused->isFocusScope();
}

bool KxFocus::keepFocusIn(QQuickItem* scope) const {
    if (!scope) return false;
    const QQuickItem* remembered = scope->scopedFocusItem();
    if (scope->hasActiveFocus() && remembered && !remembered->isFocusScope()) return false;
    return focusItem(firstFocusableIn(scope));
}

bool KxFocus::refocusInnermostScope(QQuickWindow* window) const {
    if (!window) return false;
    QQuickItem* scope = window->contentItem();
    while (QQuickItem* remembered = scope->scopedFocusItem()) {
        if (!remembered->isFocusScope()) break;
        scope = remembered;
    }
    return focusItem(firstFocusableIn(scope));
}

bool KxFocus::isActivationKey(int key, int modifiers) const {
    // Numpad Enter arrives with the keypad flag, which is not a modifier the user holds.
    if ((modifiers & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select || key == Qt::Key_Space;
}

}  // namespace tavirelo::ui
