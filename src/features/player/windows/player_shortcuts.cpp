/*
 * Translates Qt key codes into seeks, volume steps, subtitle styles and the texts that go with
 * them. The functions hold no state and change nothing: a caller offers a key, and an empty
 * optional tells it that the key has no meaning under that rule. The subtitle label reads its
 * numbers from the style it is given, so the changed style has to be passed for the new value to
 * show.
 */
#include "features/player/windows/player_shortcuts.h"

#include <cmath>

namespace tavirelo::player {

using namespace Qt::StringLiterals;

std::optional<double> seekDeltaForKey(int key, double seekStepSec) {
    switch (key) {
    case Qt::Key_Left: return -10.0;
    case Qt::Key_Right: return 10.0;
    case Qt::Key_J: return -seekStepSec;
    case Qt::Key_L: return seekStepSec;
    default: return std::nullopt;
    }
}

std::optional<double> seekTargetForKey(int key, double durationSec) {
    if (key == Qt::Key_Home) return 0.0;
    // Written as a negated comparison so that NaN is refused too, which `durationSec <= 0` would
    // let through. End gives 89 for a 90 s video and 0 for one of 0.5 s.
    if (key != Qt::Key_End || !(durationSec > 0)) return std::nullopt;
    return durationSec > 1 ? durationSec - 1 : 0.0;
}

std::optional<int> volumeStepsForKey(int key) {
    if (key == Qt::Key_Up) return 1;
    if (key == Qt::Key_Down) return -1;
    return std::nullopt;
}

std::optional<SubtitleStyle> subtitleStyleForShortcut(const SubtitleStyle& style, int key,
                                                      Qt::KeyboardModifiers modifiers) {
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    if (key == Qt::Key_BracketLeft) return style.copyWith({.timeOffsetSec = style.timeOffsetSec - 0.1});
    if (key == Qt::Key_BracketRight) return style.copyWith({.timeOffsetSec = style.timeOffsetSec + 0.1});
    if ((key == Qt::Key_Equal && !keypad) || key == Qt::Key_Plus) return style.copyWith({.fontSize = style.fontSize + 2});
    if (key == Qt::Key_Minus) return style.copyWith({.fontSize = style.fontSize - 2});
    return std::nullopt;
}

QString subtitleShortcutLabel(int key, const SubtitleStyle& style) {
    if (key != Qt::Key_BracketLeft && key != Qt::Key_BracketRight) {
        return u"Cỡ chữ "_s + QString::number(qint64(roundHalfAway(style.fontSize)));
    }
    // Whole hundredths drop the binary residue that repeated 0.1 steps leave. The sign comes from
    // the rounded value, so −0.001 s shows as zero without a minus.
    const qint64 hundredths = qint64(roundHalfAway(style.timeOffsetSec * 100));
    const QString sign = hundredths > 0 ? u"+"_s : hundredths < 0 ? u"\u2212"_s : QString();
    const qint64 magnitude = std::abs(hundredths);
    // 30 hundredths print as "0,3" and 25 as "0,25".
    const int decimals = magnitude % 10 != 0 ? 2 : 1;
    const QString number = QString::number(double(magnitude) / 100, 'f', decimals).replace(u'.', u',');
    return u"Lệch phụ đề "_s + sign + number + u" giây"_s;
}

QString playerShortcutHint(int seekStepSec) {
    return u"Phím tắt: Space tạm dừng · ← → tua 10 giây · J L tua "_s + QString::number(seekStepSec) +
           u" giây · ↑ ↓ âm lượng · A đổi âm thanh · S bật/tắt phụ đề · M tắt tiếng · N tập kế · P tập trước · "
           u"Home/End về đầu/cuối · F toàn màn hình · Esc thoát toàn màn hình"_s;
}

bool blocksFocusKey(int key) {
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
}

}  // namespace tavirelo::player
