#pragma once

// The Vietnamese short forms of every number, amount, size, clock and relative time shown to the user:
// a comma before decimals, a full stop between thousands, unit words after an ordinary space; and the
// initials that stand in for a missing avatar.
// Pure functions: they keep no state and never fail.

#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace tavirelo {

// value × 10^digits rounded to the nearest whole number, halves away from zero, computed on the exact
// binary value (37.25 with one digit gives 373, where printf's half-to-even would give 372).
// Not-a-number gives 0; values beyond the 64-bit range saturate. digits is 0 to 18.
qint64 roundHalfAwayFromZero(double value, int digits = 0);
// value rounded to `digits` decimals (halves away from zero), a comma for the point; the fraction's
// trailing zeros are dropped (with the comma when nothing is left of it) unless kept. A value that rounds
// to zero has no sign: −0.25 → "-0,25", −0.001 → "0", (1.5, 2, keep) → "1,50".
QString formatDecimal(double value, int digits, bool keepTrailingZeros = false);
// A percentage as the fund cards write it before "%": a whole number without decimals, anything else with
// one decimal after a point, halves away from zero (40 → "40", 37.25 → "37.3").
QString formatPercentNumber(double percent);

QString formatThousands(qint64 n);         // 1234567 → "1.234.567"
QString formatVnd(qint64 amount);          // 199000 → "199.000 đ"
QString formatBytes(qint64 bytes);         // 1536 → "2 KB", 1.5 × 2^20 → "1,5 MB"
QString formatViews(qint64 count);         // 1500 → "1,5 N", always rounded down
QString formatViewsSpoken(qint64 count);   // 1500 → "1,5 nghìn lượt xem"
QString formatClock(double seconds);       // 3661.5 → "1:01:01"
QString formatDurationText(double seconds);  // 3660 → "1 giờ 1 phút"
// How long before `now` (the caller's clock) the time was; a time in the future reads "Vừa xong".
QString formatRelative(const QDateTime& time, const QDateTime& now);
// The date in local time as dd/MM/yyyy; empty for an invalid time.
QString formatDateVi(const QDateTime& time);
// The text with its first character lower-cased, to stand inside a sentence: "Bộ nhớ trong" → "bộ nhớ trong".
QString lowerFirst(const QString& text);
// The first letters (whole code points, upper-cased) of the first and last words: "NA" for
// "  nguyễn  văn an ", "A" for "an", "?" for blanks.
QString initialsOf(const QString& name);

}  // namespace tavirelo
