/*
 * Pure rules that depend only on their arguments: a quality option's label is cut down to its head
 * and frame rate, and a double tap becomes a signed step with its text. The QML singleton only
 * forwards to the free function, so both routes give the same label.
 */
#include "features/player/shared_player/inline_player_rules.h"

#include <QtCore/QRegularExpression>

#include <cmath>

namespace tavirelo::player {

using namespace Qt::StringLiterals;

QString shortVariantLabel(const PlayerVariantOption& option) {
    const QStringList parts = option.label.split(u" · "_s);
    const QString head = parts.first().trimmed();
    const QString automatic = u"Tự động"_s;
    if (option.id == u"auto"_s || head == automatic) return automatic;
    // Anchored at both ends: a part such as "HDR 60 fps" does not count as a frame rate.
    static const QRegularExpression fps(u"^\\d+\\s*fps$"_s, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression digits(u"\\d+"_s);
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString part = parts[i].trimmed();
        if (fps.match(part).hasMatch()) return head + u' ' + digits.match(part).captured() + u"fps"_s;
    }
    return head;
}

std::optional<int> doubleTapSeekDelta(double x, double width, int stepSec) {
    // The negated comparison turns away a NaN width as well as zero and negative ones.
    if (!(width > 0)) return std::nullopt;
    return x >= width / 2 ? stepSec : -stepSec;
}

QString seekFlashText(int deltaSec) {
    return (deltaSec >= 0 ? u"+"_s : u"\u2212"_s) + QString::number(std::abs(deltaSec)) + u" giây"_s;
}

QString InlinePlayerRules::shortVariantLabel(const QString& id, const QString& label) {
    // The namespace is spelled out because the member of the same name hides the free function
    // here.
    return player::shortVariantLabel(PlayerVariantOption{id, label});
}

}  // namespace tavirelo::player
