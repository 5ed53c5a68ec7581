/*
 * Turns the player's status map into what the bars display, and a seek fraction back into seconds.
 * The free functions hold the arithmetic and the wording; the QML class unpacks maps and variants,
 * calls them and packs the result again. Nothing is kept between calls, so the same input gives
 * the same output.
 */
#include "features/player/windows/player_bar_rules.h"

#include <QtCore/QLocale>
#include <QtCore/QStringList>

#include <algorithm>

namespace tavirelo::player {

using namespace Qt::StringLiterals;

QList<double> playerSpeeds() { return {1.0, 1.25, 1.5, 2.0}; }

QString playerSpeedLabel(double rate) {
    // QString::number ignores the locale and writes a point, which is why the replacement below is
    // enough: 1.0 gives "1" and then "1x", 1.5 gives "1.5" and then "1,5x".
    QString digits = QString::number(rate, 'g', QLocale::FloatingPointShortest);
    digits.replace(u'.', u',');
    return digits + u'x';
}

// Exact comparison of doubles works here because the listed speeds have exact binary forms.
double playerSpeedValue(double rate) { return playerSpeeds().contains(rate) ? rate : 1.0; }

QString playerSourceLine(const QVariantMap& status, bool offline) {
    if (offline) return u"Bản đã tải · phát offline"_s;
    QStringList parts;
    const QVariantMap request = status.value(u"request"_s).toMap();
    if (request.value(u"kind"_s).toString() == u"hls") {
        parts.append(u"HLS · phụ đề chỉnh được"_s);
    } else {
        const QString variant = request.value(u"variant"_s).toString();
        parts.append(variant.isEmpty() ? u"MKV"_s : u"MKV "_s + variant);
    }
    const QString output = status.value(u"outputLabel"_s).toString();
    if (!output.isEmpty()) parts.append(output);
    const QString trackId = status.value(u"audioTrackId"_s).toString();
    for (const QVariant& track : status.value(u"audioTracks"_s).toList()) {
        const QVariantMap fields = track.toMap();
        if (fields.value(u"id"_s).toString() == trackId) {
            parts.append(fields.value(u"label"_s).toString());
            break;
        }
    }
    return parts.join(u" · "_s);
}

namespace {

double fractionOf(double seconds, double durationSec) {
    // The test also keeps out a zero or NaN duration before the division. A position of 130 s in
    // 120 s gives 1, not 1.08.
    return durationSec > 0 ? std::clamp(seconds / durationSec, 0.0, 1.0) : 0.0;
}

}  // namespace

SeekView seekView(double positionSec, double durationSec, double bufferedToSec, std::optional<double> dragFraction) {
    SeekView view;
    view.buffered = fractionOf(bufferedToSec, durationSec);
    if (dragFraction) {
        view.fraction = *dragFraction;
        // The drag fraction is used as given, without clamping: 0.25 of 1200 s shows 300 s.
        // Buffered does not depend on the drag.
        view.timeSec = *dragFraction * durationSec;
    } else {
        view.fraction = fractionOf(positionSec, durationSec);
        view.timeSec = positionSec;
    }
    return view;
}

std::optional<double> seekTargetSec(double fraction, double durationSec) {
    // Written as a negation so that a NaN duration is refused too.
    if (!(durationSec > 0)) return std::nullopt;
    return fraction * durationSec;
}

QVariantList PlayerBarRules::speedItems() const {
    QVariantList items;
    for (double speed : playerSpeeds()) items.append(QVariantMap{{u"value"_s, speed}, {u"text"_s, playerSpeedLabel(speed)}});
    return items;
}

QVariantMap PlayerBarRules::seekView(const QVariantMap& status, const QVariant& dragFraction) const {
    // Undefined arrives as an invalid variant and null as a null one. A fraction of 0 is neither,
    // so dragging to the very start still counts as a drag.
    const std::optional<double> drag =
        dragFraction.isValid() && !dragFraction.isNull() ? std::optional(dragFraction.toDouble()) : std::nullopt;
    const SeekView view = player::seekView(status.value(u"positionSec"_s).toDouble(),
                                           status.value(u"durationSec"_s).toDouble(),
                                           status.value(u"bufferedToSec"_s).toDouble(), drag);
    return {{u"fraction"_s, view.fraction}, {u"buffered"_s, view.buffered}, {u"timeSec"_s, view.timeSec}};
}

QVariant PlayerBarRules::seekTarget(double fraction, double durationSec) const {
    const std::optional<double> target = seekTargetSec(fraction, durationSec);
    // Tests whether a target is present, not its value: a seek to 0 s returns 0, and an invalid
    // variant reaches QML as undefined.
    return target ? QVariant(*target) : QVariant();
}

}  // namespace tavirelo::player
