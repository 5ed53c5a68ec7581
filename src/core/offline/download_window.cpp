/*
 * Decides whether a moment falls in a daily period of local time and when that period next opens
 * or closes. Stored JSON enters through fromJson, which gives back only valid windows. A window
 * filled in directly may be invalid, and contains then puts no limit on downloads. nextBoundary
 * builds on contains to pick which of the two edges comes next.
 */
#include "core/offline/download_window.h"

#include <QtCore/QJsonObject>

#include <cmath>

namespace tavirelo::offline {
namespace {

constexpr int kMinutesPerDay = 1440;

bool isMinuteOfDay(int minute) { return minute >= 0 && minute < kMinutesPerDay; }

// The local time at the minute of the day on time's day, or on the next day when that is not after time.
QDateTime nextAtMinute(const QDateTime& time, int minute) {
    const QDateTime local = time.toLocalTime();
    const QTime at(minute / 60, minute % 60);
    const QDateTime sameDay(local.date(), at, Qt::LocalTime);
    // Strictly later: at exactly 22:00:00 a 22:00 edge gives tomorrow's, so asking again at an
    // edge moves on.
    if (sameDay > local) return sameDay;
    return QDateTime(local.date().addDays(1), at, Qt::LocalTime);
}

// A number cut to a minute of the day; none for anything else.
std::optional<int> minuteOf(const QJsonValue& value) {
    if (!value.isDouble()) return std::nullopt;
    const double number = std::trunc(value.toDouble());
    // Written as a negated range so that NaN fails too, and checked before the cast to int. 1439.9
    // has become 1439 and passes; 1440 does not.
    if (!(number >= 0 && number < kMinutesPerDay)) return std::nullopt;
    return int(number);
}

}  // namespace

bool DownloadWindow::isValid() const { return isMinuteOfDay(start) && isMinuteOfDay(end) && start != end; }

std::optional<DownloadWindow> DownloadWindow::fromJson(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    const QJsonObject object = value.toObject();
    const std::optional<int> start = minuteOf(object.value(u"start"));
    const std::optional<int> end = minuteOf(object.value(u"end"));
    if (!start || !end) return std::nullopt;
    const DownloadWindow window{*start, *end};
    // Two good minutes can still be equal, such as 600 and 600, which is no window.
    if (!window.isValid()) return std::nullopt;
    return window;
}

QJsonObject DownloadWindow::toJson() const { return {{QStringLiteral("start"), start}, {QStringLiteral("end"), end}}; }

bool DownloadWindow::contains(const QDateTime& time) const {
    if (!isValid()) return true;
    const QTime clock = time.toLocalTime().time();
    const int minute = clock.hour() * 60 + clock.minute();
    // The end minute is outside: 540 to 1020 holds 540 but not 1020.
    if (start < end) return minute >= start && minute < end;
    // Across midnight either side is enough. For 1320 to 360, 23:00 (1380) passes the first test,
    // 5:59 (359) the second, and 6:00 (360) neither.
    return minute >= start || minute < end;
}

QDateTime DownloadWindow::nextStart(const QDateTime& time) const { return nextAtMinute(time, start); }

QDateTime DownloadWindow::nextEnd(const QDateTime& time) const { return nextAtMinute(time, end); }

QDateTime DownloadWindow::nextBoundary(const QDateTime& time) const {
    return contains(time) ? nextEnd(time) : nextStart(time);
}

QString DownloadWindow::formatMinute(int minute) {
    return QStringLiteral("%1:%2").arg(minute / 60).arg(minute % 60, 2, 10, QLatin1Char('0'));
}

QString DownloadWindow::label() const { return formatMinute(start) + QStringLiteral("–") + formatMinute(end); }

QString DownloadWindow::toString() const { return QStringLiteral("DownloadWindow(") + label() + QLatin1Char(')'); }

}  // namespace tavirelo::offline
