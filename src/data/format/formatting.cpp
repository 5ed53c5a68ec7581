/*
 * Turns numbers, sizes, durations, times and names into the short Vietnamese texts of the
 * interface. Fractional values go through roundHalfAwayFromZero, which scales them to an integer,
 * and formatDecimal splits that integer into whole part and fraction, so no text depends on printf
 * rounding. View counts are the exception in direction: shortCount floors them first and hands
 * over a value that already has one decimal.
 */
#include "data/format/formatting.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavirelo {
namespace {

__extension__ using Uint128 = unsigned __int128;

constexpr int kMantissaBits = 53;
constexpr qint64 kKiB = 1024;
constexpr qint64 kMiB = kKiB * 1024;
constexpr qint64 kGiB = kMiB * 1024;

// The result fits 64 bits up to 18 digits, the limit that roundHalfAwayFromZero asserts.
qint64 powerOfTen(int digits) {
    qint64 power = 1;
    for (int i = 0; i < digits; ++i) power *= 10;
    return power;
}

struct ShortCount {
    QString number;  // "1,5"; the count itself below a thousand
    int magnitude;   // 0 below a thousand, then 1 thousand, 2 million, 3 billion
};

// Counts are shortened to one decimal and always rounded down, so a count never reads larger than it is.
ShortCount shortCount(qint64 count) {
    // A negative count reads as 0.
    if (count < 1000) return {QString::number(std::max<qint64>(count, 0)), 0};
    const int magnitude = count < 1'000'000 ? 1 : count >= 1'000'000'000 ? 3 : 2;
    // Flooring happens on tenths of the unit: 1999999 is 1.999999 million, 19.99999 tenths,
    // floored to 19 and written "1,9".
    const double value = double(count) / double(powerOfTen(3 * magnitude));
    return {formatDecimal(std::floor(value * 10) / 10, 1), magnitude};
}

QString twoDigits(qint64 n) {
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

// Whole seconds of a playback position or duration; anything not finite or not above zero counts as 0.
bool usableSeconds(double seconds) {
    return std::isfinite(seconds) && seconds > 0;
}

}  // namespace

QString formatDecimal(double value, int digits, bool keepTrailingZeros) {
    const qint64 scaled = roundHalfAwayFromZero(value, digits);
    const qint64 unit = powerOfTen(digits);
    // The sign is written apart: a value between −1 and 0 has no whole part to carry it.
    QString text = QString::number(std::abs(scaled / unit));
    if (scaled < 0) text.prepend(QLatin1Char('-'));
    // Padding restores the zeros the remainder lost: 5 becomes "05", giving "1,05" and not "1,5".
    QString fraction = QString::number(std::abs(scaled % unit)).rightJustified(digits, QLatin1Char('0'));
    while (!keepTrailingZeros && fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
    if (!fraction.isEmpty()) text += QLatin1Char(',') + fraction;
    return text;
}

// Only an input that is already whole loses its decimal: 40 gives "40", while 39.96 rounds to 400
// tenths and gives "40.0".
QString formatPercentNumber(double percent) {
    if (!std::isfinite(percent)) return QStringLiteral("0");
    if (percent == std::trunc(percent)) return QString::number(roundHalfAwayFromZero(percent));
    const qint64 tenths = roundHalfAwayFromZero(percent, 1);
    QString text = QString::number(std::abs(tenths / 10)) + QLatin1Char('.') + QString::number(std::abs(tenths % 10));
    if (tenths < 0) text.prepend(QLatin1Char('-'));
    return text;
}

// Works in 128-bit integers because multiplying the double by a power of ten could itself round
// and move a value onto or off a half. For 37.25 with one digit, shift is 47 and scaled / 2^47 is
// 372.5; adding one half and shifting right gives 373.
qint64 roundHalfAwayFromZero(double value, int digits) {
    Q_ASSERT(digits >= 0 && digits <= 18);
    if (std::isnan(value) || value == 0) return 0;
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    const bool negative = value < 0;
    int exponent = 0;
    // |value| = mantissa × 2^exponent with mantissa in [0.5, 1), so |value| = whole / 2^shift exactly.
    const double mantissa = std::frexp(std::fabs(value), &exponent);
    // Infinity is tested first, as frexp leaves its exponent unspecified. An exponent above 63
    // means at least 2^63, already past the 64-bit maximum.
    if (std::isinf(value) || exponent > 63) return negative ? -kMax : kMax;
    const Uint128 whole = static_cast<Uint128>(std::ldexp(mantissa, kMantissaBits));
    const Uint128 scaled = whole * static_cast<Uint128>(powerOfTen(digits));
    const int shift = kMantissaBits - exponent;
    Uint128 rounded;
    if (shift <= 0) {
        // The exponent is at most 63 here, so the shift is at most 10 bits and scaled, below
        // 2^113, still fits.
        rounded = scaled << -shift;
    } else if (shift >= 127) {
        rounded = 0;  // scaled stays below 2^113, so the quotient is below one half
    } else {
        rounded = (scaled + (Uint128(1) << (shift - 1))) >> shift;
    }
    // Saturating at plus or minus kMax keeps the lowest 64-bit value out of the result, so callers
    // can take std::abs of it without overflow.
    const qint64 magnitude = rounded > Uint128(kMax) ? kMax : static_cast<qint64>(rounded);
    return negative ? -magnitude : magnitude;
}

QString formatThousands(qint64 n) {
    // Negating as unsigned also works for the lowest 64-bit value, whose positive counterpart does
    // not fit in qint64.
    const quint64 magnitude = n < 0 ? 0 - quint64(n) : quint64(n);
    const QString digits = QString::number(magnitude);
    QString text;
    text.reserve(digits.size() + digits.size() / 3 + 1);
    if (n < 0) text += QLatin1Char('-');
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A full stop goes in where the digits left are a multiple of three: 1234567 gets one
        // before 2 (six left) and before 5 (three left).
        if (i > 0 && (digits.size() - i) % 3 == 0) text += QLatin1Char('.');
        text += digits[i];
    }
    return text;
}

QString formatVnd(qint64 amount) {
    return formatThousands(amount) + QStringLiteral(" đ");
}

// Units are powers of 1024, tested from the largest down. Kilobytes come last and are rounded to
// whole numbers: 1536 / 1024 = 1.5 gives "2 KB".
QString formatBytes(qint64 bytes) {
    if (bytes < 1) return QStringLiteral("0 B");
    if (bytes >= kGiB) return formatDecimal(double(bytes) / kGiB, 2) + QStringLiteral(" GB");
    if (bytes >= kMiB) return formatDecimal(double(bytes) / kMiB, 1) + QStringLiteral(" MB");
    if (bytes < kKiB) return QString::number(bytes) + QStringLiteral(" B");
    return QString::number(roundHalfAwayFromZero(double(bytes) / kKiB)) + QStringLiteral(" KB");
}

QString formatViews(qint64 count) {
    // Indexed by ShortCount::magnitude, so the order and the four entries must match it;
    // formatViewsSpoken relies on the same.
    static const QString units[] = {QString(), QStringLiteral(" N"), QStringLiteral(" Tr"), QStringLiteral(" Tỷ")};
    const ShortCount shortened = shortCount(count);
    return shortened.number + units[shortened.magnitude];
}

QString formatViewsSpoken(qint64 count) {
    static const QString units[] = {QStringLiteral(" lượt xem"), QStringLiteral(" nghìn lượt xem"),
                                    QStringLiteral(" triệu lượt xem"), QStringLiteral(" tỷ lượt xem")};
    const ShortCount shortened = shortCount(count);
    return shortened.number + units[shortened.magnitude];
}

QString formatClock(double seconds) {
    constexpr double kLongest = double(std::numeric_limits<qint64>::max() / 2);
    // Rounds down, so 59.9 shows "00:59" and a second appears only once it has passed. The cap
    // keeps the conversion to qint64 in range.
    const qint64 total = usableSeconds(seconds) ? qint64(std::floor(std::min(seconds, kLongest))) : 0;
    const qint64 hours = total / 3600;
    const qint64 minutes = total % 3600 / 60;
    const QString minutesAndSeconds = twoDigits(minutes) + QLatin1Char(':') + twoDigits(total % 60);
    return hours == 0 ? minutesAndSeconds : QString::number(hours) + QLatin1Char(':') + minutesAndSeconds;
}

QString formatDurationText(double seconds) {
    // Unlike formatClock this rounds to the nearest second, so 59.5 becomes "1 phút". From a
    // minute up, leftover seconds are not shown: 90 also gives "1 phút".
    const qint64 total = usableSeconds(seconds) ? roundHalfAwayFromZero(seconds) : 0;
    const qint64 hours = total / 3600;
    const qint64 minutes = total % 3600 / 60;
    if (hours == 0) {
        return minutes == 0 ? QString::number(total) + QStringLiteral(" giây")
                            : QString::number(minutes) + QStringLiteral(" phút");
    }
    if (minutes == 0) return QString::number(hours) + QStringLiteral(" giờ");
    return QString::number(hours) + QStringLiteral(" giờ ") + QString::number(minutes) + QStringLiteral(" phút");
}

QString formatRelative(const QDateTime& time, const QDateTime& now) {
    // Between instants, so time zones play no part; every division truncates towards zero.
    const qint64 elapsedMs = time.msecsTo(now);
    // A future time gives a negative difference and ends here too.
    if (elapsedMs / 1000 < 60) return QStringLiteral("Vừa xong");
    const qint64 minutes = elapsedMs / (60 * 1000);
    if (minutes < 60) return QString::number(minutes) + QStringLiteral(" phút trước");
    const qint64 hours = minutes / 60;
    if (hours < 24) return QString::number(hours) + QStringLiteral(" giờ trước");
    const qint64 days = hours / 24;
    if (days < 30) return QString::number(days) + QStringLiteral(" ngày trước");
    // Must come before the months: 364 days give 364 / 30 = 12 months, 365 days give one year.
    if (days > 364) return QString::number(days / 365) + QStringLiteral(" năm trước");
    return QString::number(days / 30) + QStringLiteral(" tháng trước");
}

QString lowerFirst(const QString& text) {
    if (text.isEmpty()) return text;
    // Only the first UTF-16 unit changes; later capitals, as in names, stay.
    return text.left(1).toLower() + text.mid(1);
}

QString formatDateVi(const QDateTime& time) {
    if (!time.isValid()) return {};
    // The local conversion can change the day: 18:00 UTC falls on the next date at UTC+7. In Qt's
    // pattern MM is the month, mm the minutes.
    return time.toLocalTime().toString(QStringLiteral("dd/MM/yyyy"));
}

QString initialsOf(const QString& name) {
    // Skipping empty parts matters for a blank name: split would otherwise return one empty part,
    // and firstLetter needs at least one code point.
    const QStringList parts = name.simplified().split(u' ', Qt::SkipEmptyParts);
    if (parts.isEmpty()) return QStringLiteral("?");
    const auto firstLetter = [](const QString& part) {
        // Whole code points keep a character stored as a surrogate pair from being cut in half.
        const QList<uint> codePoints = part.toUcs4();
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(codePoints.constData()), 1).toUpper();
    };
    if (parts.size() == 1) return firstLetter(parts.first());
    return firstLetter(parts.first()) + firstLetter(parts.last());
}

}  // namespace tavirelo
