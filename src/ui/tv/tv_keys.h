#pragma once

// What a plugged-in keyboard types into the TV layout's own text boxes (the on-screen keyboards of the TV
// search and of the account pages). Only the characters a search or a sign-in name needs are taken, and for
// a secret (a password) every printable ASCII character but the space; keys held with Ctrl, Alt or Meta are
// shortcuts, not text, and go on to focus navigation.
//
//     Keys.onPressed: event => {
//         const typed = TvKeys.hardwareChar(event)
//         if (typed !== "") { type(typed); event.accepted = true }
//         else if (TvKeys.hardwareBackspace(event)) { backspace(); event.accepted = true }
//     }

#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tavirelo::ui {

// The typed character of a key press or its repeat: one of a–z, A–Z, 0–9, "-", "_", "." or "@" (for a
// secret one of "!" to "~"), with neither Ctrl, Alt nor Meta held; none otherwise (a release included).
std::optional<QChar> tvHardwareChar(QEvent::Type type, const QString& text, Qt::KeyboardModifiers modifiers,
                                    bool secret = false);
// True for a press or a repeat of Backspace.
bool tvHardwareBackspace(QEvent::Type type, int key);

// QML: TvKeys.hardwareChar(event[, secret]) gives the character or "", TvKeys.hardwareBackspace(event);
// `event` is the KeyEvent of Keys.onPressed (presses and their repeats).
class TvKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString hardwareChar(QObject* event, bool secret = false) const;
    Q_INVOKABLE bool hardwareBackspace(QObject* event) const;
};

}  // namespace tavirelo::ui
