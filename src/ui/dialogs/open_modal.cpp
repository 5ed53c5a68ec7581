/*
 * Finds an open modal popup by walking the window's item tree from its content item down, stopping
 * at the first one.
 */
#include "ui/dialogs/open_modal.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <algorithm>

namespace tavirelo::ui {
namespace {

bool holdsOpenModal(const QQuickItem* item) {
    for (const QObject* child : item->children()) {
        // A popup is a QObject but no QQuickItem, so it appears in children() and not in
        // childItems(). Its class is private to Qt Quick, hence the test by name.
        if (child->inherits("QQuickPopup") && child->property("modal").toBool() && child->property("visible").toBool()) {
            return true;
        }
    }
    const QList<QQuickItem*> children = item->childItems();
    return std::any_of(children.cbegin(), children.cend(), [](const QQuickItem* child) { return holdsOpenModal(child); });
}

}  // namespace

bool holdsOpenModal(const QQuickWindow& window) {
    return holdsOpenModal(window.contentItem());
}

bool isViewCurrent(const QQuickItem& view) {
    if (!view.isVisible()) return false;
    const QQuickWindow* window = view.window();
    return !window || !holdsOpenModal(*window);
}

}  // namespace tavirelo::ui
