#pragma once

// What the player's keys mean, apart from any screen: seeks, volume steps, subtitle changes with their flash
// text, the hint that lists the keys, and the arrow keys that never move keyboard focus. Keys are Qt key
// codes; the keypad counts only where it differs (its "=" is not a subtitle key):
//
//     seekDeltaForKey(Qt::Key_J, 30);                                    // −30
//     subtitleStyleForShortcut(style, Qt::Key_Minus, Qt::KeypadModifier); // two pixels smaller
//     PlayerShortcuts.hint(10)                                            // from QML

#include "core/player/subtitle_style.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tavirelo::player {

// ← → ten seconds back and forth; J L the gesture seek step.
std::optional<double> seekDeltaForKey(int key, double seekStepSec);
// Home: the start; End: a second before the end (the start for a duration up to 1 s), none while the
// duration is unknown (0, negative or not a number).
std::optional<double> seekTargetForKey(int key, double durationSec);
// ↑ one step up, ↓ one step down.
std::optional<int> volumeStepsForKey(int key);
// "[" "]" shift the timing by a tenth of a second, "=" "+" "-" change the size by two; the result is
// normalised, so at a limit it equals the style. None for any other key.
std::optional<SubtitleStyle> subtitleStyleForShortcut(const SubtitleStyle& style, int key,
                                                      Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The flash after a subtitle key: "Lệch phụ đề +0,1 giây" for the timing keys, "Cỡ chữ 74" for the others.
QString subtitleShortcutLabel(int key, const SubtitleStyle& style);
// The list of the player's keys, with the J L step in whole seconds.
QString playerShortcutHint(int seekStepSec);
// The arrow keys: the screen's focus node takes them, so they never move focus among its controls.
bool blocksFocusKey(int key);

// The texts and rules above for the player's views.
class PlayerShortcuts : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(PlayerShortcuts)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString hint(int seekStepSec) const { return playerShortcutHint(seekStepSec); }
    Q_INVOKABLE bool blocksFocusKey(int key) const { return player::blocksFocusKey(key); }
};

}  // namespace tavirelo::player
