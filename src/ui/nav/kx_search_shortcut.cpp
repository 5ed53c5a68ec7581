#include "ui/nav/kx_search_shortcut.h"

#include "ui/dialogs/open_modal.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtQuick/QQuickWindow>

namespace tavirelo::ui {

KxSearchShortcut::KxSearchShortcut(QObject* parent) : QObject(parent) {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

KxSearchShortcut::~KxSearchShortcut() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

void KxSearchShortcut::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    emit enabledChanged();
}

bool KxSearchShortcut::eventFilter(QObject* watched, QEvent* event) {
    // The application delivers a key event to the window and then to the focused item: act on the window's.
    if (!enabled_ || event->type() != QEvent::KeyPress || !watched->isWindowType()) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers();
    const bool command = mods.testFlag(Qt::ControlModifier) || mods.testFlag(Qt::MetaModifier);
    if (key->key() != Qt::Key_K || !command || mods.testFlag(Qt::AltModifier) || mods.testFlag(Qt::ShiftModifier)) {
        return false;
    }
    // A question on screen keeps the keyboard: the shortcut must not take focus from it.
    const auto* window = qobject_cast<const QQuickWindow*>(watched);
    if (window && holdsOpenModal(*window)) return false;
    emit activated();
    return true;
}

}  // namespace tavirelo::ui
