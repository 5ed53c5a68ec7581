#include "features/player/windows/player_key_filter.h"

#include "features/player/windows/player_keyboard.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>

namespace tavirelo::player {

PlayerKeyFilter::PlayerKeyFilter(PlayerKeyboard& keyboard, QObject* parent) : QObject(parent), keyboard_(keyboard) {
    if (QCoreApplication* app = QGuiApplication::instance()) app->installEventFilter(this);
}

PlayerKeyFilter::~PlayerKeyFilter() {
    if (QCoreApplication* app = QGuiApplication::instance()) app->removeEventFilter(this);
}

bool PlayerKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    // A key reaches the window first and then its focused item: the window's delivery is the one to take.
    const bool press = event->type() == QEvent::KeyPress;
    if ((!press && event->type() != QEvent::KeyRelease) || !watched->isWindowType()) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return keyboard_.handle({.key = key->key(),
                             .modifiers = key->modifiers(),
                             .isRepeat = key->isAutoRepeat(),
                             .isRelease = !press});
}

}  // namespace tavirelo::player
