#pragma once

// One week of the release schedule, Monday to Sunday, always on Vietnam's clock (UTC+7, no daylight saving)
// whatever the device's time zone: the service's day calendar when it sends one, else the current week
// rebuilt from the grouped schedule. Besides the records: the date rules, the badge of a show, the meta
// lines and the favourites-only filter.

#include "data/catalog/movie_card.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <array>
#include <optional>

namespace tavirelo::schedule {

struct ScheduleShow {
    Q_GADGET
    Q_PROPERTY(tavirelo::MovieCard movie MEMBER movie CONSTANT)
    Q_PROPERTY(QVariant airTime READ airTimeValue CONSTANT)
    Q_PROPERTY(bool aired MEMBER aired CONSTANT)
    Q_PROPERTY(bool has4k MEMBER has4k CONSTANT)
    Q_PROPERTY(QString episodeTitle MEMBER episodeTitle CONSTANT)
    Q_PROPERTY(QVariant following READ followingValue CONSTANT)
    Q_PROPERTY(QString metaLine READ metaLine CONSTANT)

public:
    MovieCard movie;  // read from the same object
    std::optional<QString> airTime;  // "HH:mm", Vietnam time
    bool aired = false;
    bool has4k = false;
    QString episodeTitle;
    std::optional<bool> following;  // none: the service did not say, and no bell is shown

    static ScheduleShow fromJson(const QJsonObject& json);
    // A title of the grouped schedule: no time, nothing aired, follow state unknown.
    static ScheduleShow ofCard(const MovieCard& card);

    // The episode's title (and the country), else the card's meta line.
    QString metaLine() const;

    friend bool operator==(const ScheduleShow&, const ScheduleShow&) = default;

private:
    QVariant airTimeValue() const { return variantOrNull(airTime); }
    QVariant followingValue() const { return variantOrNull(following); }
};

struct ScheduleDay {
    Q_GADGET
    Q_PROPERTY(QDateTime date MEMBER date CONSTANT)
    Q_PROPERTY(bool isToday MEMBER isToday CONSTANT)
    Q_PROPERTY(QList<tavirelo::schedule::ScheduleShow> shows MEMBER shows CONSTANT)

public:
    QDateTime date;  // 00:00 UTC of the calendar day
    bool isToday = false;
    QList<ScheduleShow> shows;  // in the service's order

    friend bool operator==(const ScheduleDay&, const ScheduleDay&) = default;
};

struct ScheduleWeek {
    Q_GADGET
    Q_PROPERTY(int offset MEMBER offset CONSTANT)
    Q_PROPERTY(QList<tavirelo::schedule::ScheduleDay> days MEMBER days CONSTANT)
    Q_PROPERTY(QDateTime today MEMBER today CONSTANT)
    Q_PROPERTY(QList<tavirelo::MovieCard> unscheduled MEMBER unscheduled CONSTANT)
    Q_PROPERTY(bool fromCalendar MEMBER fromCalendar CONSTANT)
    Q_PROPERTY(QDateTime from READ from CONSTANT)
    Q_PROPERTY(QDateTime to READ to CONSTANT)

public:
    int offset = 0;  // weeks from the current one as the service confirmed it; 0 for a rebuilt week
    QList<ScheduleDay> days;  // exactly 7, Monday first
    QDateTime today;  // Vietnam's date when the answer was read, at 00:00 UTC
    QList<MovieCard> unscheduled;  // grouped titles whose schedule text names no weekday
    bool fromCalendar = false;  // only such weeks give badges and offer week navigation

    // now: the wall clock, read once for the whole answer.
    static ScheduleWeek fromJson(const QJsonObject& json, int askedOffset, const QDateTime& now);

    QDateTime from() const { return days.isEmpty() ? QDateTime() : days.first().date; }
    QDateTime to() const { return days.isEmpty() ? QDateTime() : days.last().date; }

    friend bool operator==(const ScheduleWeek&, const ScheduleWeek&) = default;
};

// The week restricted to the titles whose id is in the set (the unscheduled titles too).
ScheduleWeek onlyMovies(const ScheduleWeek& week, const QSet<QString>& movieIds);

// Vietnam's wall clock at the instant, as a UTC date-time whose fields read as Vietnam's.
QDateTime vietnamTime(const QDateTime& instant);
// 0 for Monday ... 6 for Sunday, in Vietnam.
int todayIndex(const QDateTime& instant);
// The seven days (00:00 UTC) of the Vietnam week that holds the instant, Monday first.
std::array<QDateTime, 7> weekDates(const QDateTime& instant);
// "06/01".
QString formatDayMonth(const QDateTime& date);
// "Thứ 2" ... "Thứ 7", "Chủ nhật".
QString longDayName(int dayIndex);
// "T2" ... "T7", "CN": the day tabs.
QString shortDayName(int dayIndex);

// "Tập 12 / 24 · Trung Quốc"; empty when the card has neither.
QString movieMetaLine(const MovieCard& card);

enum class ShowBadge { up4k, up, upcoming, missed };

QString showBadgeLabel(ShowBadge badge);       // "Đã lên 4K" ...: the chip of phone rows
QString showBadgeShortLabel(ShowBadge badge);  // "đã lên 4K" ...: inline on desktop cards
bool showBadgePositive(ShowBadge badge);       // the episode is up: green

// The badge of a show of one of the week's days: none unless the week came from the calendar.
std::optional<ShowBadge> showBadge(const ScheduleWeek& week, const ScheduleDay& day, const ScheduleShow& show);

}  // namespace tavirelo::schedule

Q_DECLARE_METATYPE(tavirelo::schedule::ScheduleShow)
Q_DECLARE_METATYPE(tavirelo::schedule::ScheduleDay)
Q_DECLARE_METATYPE(tavirelo::schedule::ScheduleWeek)
