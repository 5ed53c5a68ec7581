#include "tv_keys.h"

#include <QtCore/QVariant>

namespace tavirelo::ui {

namespace {

bool isPress(QEvent::Type type) { return type == QEvent::KeyPress; }  // a repeat is a press too

bool isTypable(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-' ||
           u == u'_' || u == u'.' || u == u'@';
}

}  // namespace

std::optional<QChar> tvHardwareChar(QEvent::Type type, const QString& text, Qt::KeyboardModifiers modifiers) {
    if (!isPress(type) || text.size() != 1) return std::nullopt;
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
    if (!isTypable(text.front())) return std::nullopt;
    return text.front();
}

bool tvHardwareBackspace(QEvent::Type type, int key) { return isPress(type) && key == Qt::Key_Backspace; }

// Keys.onPressed sees presses and their repeats only.
QString TvKeys::hardwareChar(QObject* event) const {
    if (!event) return {};
    const auto modifiers = Qt::KeyboardModifiers(event->property("modifiers").toInt());
    const std::optional<QChar> typed = tvHardwareChar(QEvent::KeyPress, event->property("text").toString(), modifiers);
    return typed ? QString(*typed) : QString();
}

bool TvKeys::hardwareBackspace(QObject* event) const {
    return event && tvHardwareBackspace(QEvent::KeyPress, event->property("key").toInt());
}

}  // namespace tavirelo::ui
