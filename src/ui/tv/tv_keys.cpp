/*
 * Reduces keyboard events to the characters and the Backspace that a TV text box takes. The two
 * free functions decide from plain values; the TvKeys methods read those values from the QML event
 * by property name and pass KeyPress as the type themselves. No state is kept between keys.
 */
#include "tv_keys.h"

#include <QtCore/QVariant>

namespace tavirelo::ui {

namespace {

bool isPress(QEvent::Type type) { return type == QEvent::KeyPress; }  // a repeat is a press too

// With `secret` the range runs from 0x21 to 0x7E, which leaves out the space (0x20) and letters
// such as "é".
bool isTypable(QChar c, bool secret) {
    const char16_t u = c.unicode();
    if (secret) return u >= u'!' && u <= u'~';
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-' ||
           u == u'_' || u == u'.' || u == u'@';
}

}  // namespace

std::optional<QChar> tvHardwareChar(QEvent::Type type, const QString& text, Qt::KeyboardModifiers modifiers,
                                    bool secret) {
    if (!isPress(type) || text.size() != 1) return std::nullopt;
    // Shift is not in the mask, because capitals and "@" may need it.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
    if (!isTypable(text.front(), secret)) return std::nullopt;
    return text.front();
}

bool tvHardwareBackspace(QEvent::Type type, int key) { return isPress(type) && key == Qt::Key_Backspace; }

// Keys.onPressed sees presses and their repeats only.
QString TvKeys::hardwareChar(QObject* event, bool secret) const {
    if (!event) return {};
    const auto modifiers = Qt::KeyboardModifiers(event->property("modifiers").toInt());
    const std::optional<QChar> typed = tvHardwareChar(QEvent::KeyPress, event->property("text").toString(), modifiers, secret);
    return typed ? QString(*typed) : QString();
}

bool TvKeys::hardwareBackspace(QObject* event) const {
    return event && tvHardwareBackspace(QEvent::KeyPress, event->property("key").toInt());
}

}  // namespace tavirelo::ui
