/*
 * Builds a ScheduleWeek from the service's answer and derives its dates, texts and badges.
 * ScheduleWeek::fromJson first tries the day calendar through readCalendar; if that is refused, it
 * places the grouped titles on the dates of the current week. Days and today are both stored as
 * midnight UTC standing for a calendar day in Vietnam, so they can be compared directly. The
 * fromCalendar flag set on the first path is what lets showBadge answer at all.
 */
#include "features/schedule/schedule_week.h"

#include "data/catalog/catalog_json.h"
#include "data/catalog/episode_display.h"
#include "data/catalog/schedule.h"

#include <QtCore/QJsonArray>

#include <algorithm>

namespace tavirelo::schedule {

using namespace catalog_json;

namespace {

constexpr qint64 kVietnamOffsetSec = 7 * 3600;

// Fixed to UTC so that the date reads the same in every device time zone.
QDateTime midnightUtc(const QDate& date) { return QDateTime(date, QTime(0, 0), Qt::UTC); }

// "09:30"; "9:30" or "09:30:00" are not air times.
bool isAirTime(const QString& text) {
    // The length is tested first, which keeps the index accesses within the text.
    return text.size() == 5 && text[0].isDigit() && text[1].isDigit() && text[2] == u':' && text[3].isDigit() &&
           text[4].isDigit();
}

// Empty parts are left out so that no separator dangles: an empty episode and "Trung Quốc" give
// just "Trung Quốc".
QString joinParts(const QStringList& parts) {
    QStringList kept;
    for (const QString& part : parts) {
        if (!part.isEmpty()) kept.append(part);
    }
    return kept.join(QStringLiteral(" · "));
}

// The seven days of the service's calendar; none when it has another length or a date that does not parse.
std::optional<QList<ScheduleDay>> readCalendar(const QJsonValue& calendar) {
    // A missing calendar, or one that is not an array, becomes an empty array and is refused by
    // the length test below.
    const QJsonArray entries = calendar.toArray();
    if (entries.size() != 7) return std::nullopt;
    QList<ScheduleDay> days;
    for (const QJsonValue& entry : entries) {
        const QJsonObject json = jMap(entry);
        const QJsonValue dateValue = json.value(QLatin1String("date"));
        // A missing, null, object or array date becomes empty text, which cannot parse below, so
        // the whole calendar is refused and the week is rebuilt from the groups.
        const QString dateText = dateValue.isString() || dateValue.isDouble() || dateValue.isBool() ? jStr(dateValue)
                                                                                                      : QString();
        // The added midnight with "Z" pins the date to UTC; without it the text would be read in
        // local time and toUTC() could move it to another day.
        const QDateTime date = QDateTime::fromString(dateText + QStringLiteral("T00:00:00Z"), Qt::ISODate);
        if (!date.isValid()) return std::nullopt;
        ScheduleDay day{date.toUTC(), jBool(json.value(QLatin1String("isToday"))), {}};
        for (const QJsonObject& item : jMapList(json.value(QLatin1String("items")))) {
            ScheduleShow show = ScheduleShow::fromJson(item);
            // An item without an id is dropped alone; it does not make the calendar invalid.
            if (!show.movie.id.isEmpty()) day.shows.append(std::move(show));
        }
        days.append(std::move(day));
    }
    return days;
}

}  // namespace

ScheduleShow ScheduleShow::fromJson(const QJsonObject& json) {
    ScheduleShow show;
    show.movie = MovieCard::fromJson(json);
    const QJsonValue airTime = json.value(QLatin1String("airTime"));
    if (airTime.isString() && isAirTime(airTime.toString())) show.airTime = airTime.toString();
    show.aired = jBool(json.value(QLatin1String("aired")));
    show.has4k = jBool(json.value(QLatin1String("has4k")));
    show.episodeTitle = jStr(jMap(json.value(QLatin1String("episode"))).value(QLatin1String("title")));
    const QJsonValue following = json.value(QLatin1String("following"));
    // Anything but true or false leaves the state unknown, which differs from false.
    if (following.isBool()) show.following = following.toBool();
    return show;
}

ScheduleShow ScheduleShow::ofCard(const MovieCard& card) {
    ScheduleShow show;
    show.movie = card;
    return show;
}

QString ScheduleShow::metaLine() const {
    const QString episode = episodeTitle.trimmed();
    // A title of blanks only counts as missing.
    if (episode.isEmpty()) return movieMetaLine(movie);
    return joinParts({episode, movie.country.trimmed()});
}

ScheduleWeek ScheduleWeek::fromJson(const QJsonObject& json, int askedOffset, const QDateTime& now) {
    const Schedule grouped = Schedule::fromJson(json);
    ScheduleWeek week;
    // Taken from the clock rather than from the calendar's isToday flags, so it is also set when
    // the week shown is another one.
    week.today = midnightUtc(vietnamTime(now).date());
    week.unscheduled = grouped.unscheduled();
    if (std::optional<QList<ScheduleDay>> calendar = readCalendar(json.value(QLatin1String("calendar")))) {
        week.days = std::move(*calendar);
        const std::optional<qint64> offset =
            jIntOrNull(jMap(json.value(QLatin1String("week"))).value(QLatin1String("offset")));
        // The offset the service reports wins over the one asked for, which only fills in when
        // none was sent.
        week.offset = offset ? int(*offset) : askedOffset;
        week.fromCalendar = true;
        return week;
    }
    // The grouped schedule has no dates of its own, so a rebuilt week is the current one whatever
    // offset was asked for; offset stays 0 and fromCalendar stays false.
    const std::array<QDateTime, 7> dates = weekDates(now);
    const int today = todayIndex(now);
    const QList<ScheduleWeekday> weekdays = grouped.week();
    for (int i = 0; i < 7; ++i) {
        ScheduleDay day{dates[i], i == today, {}};
        // value(i) gives an empty weekday when the list is shorter, so seven days come out in any
        // case.
        for (const MovieCard& card : weekdays.value(i).items) day.shows.append(ScheduleShow::ofCard(card));
        week.days.append(std::move(day));
    }
    return week;
}

ScheduleWeek onlyMovies(const ScheduleWeek& week, const QSet<QString>& movieIds) {
    ScheduleWeek kept = week;
    for (ScheduleDay& day : kept.days) {
        // Only the shows go; a day left empty stays, so the week keeps its seven days.
        day.shows.removeIf([&](const ScheduleShow& show) { return !movieIds.contains(show.movie.id); });
    }
    kept.unscheduled.removeIf([&](const MovieCard& card) { return !movieIds.contains(card.id); });
    return kept;
}

// Sunday 18:30 UTC comes out as Monday 01:30. The result is shifted and no longer names the real
// instant, so don't pass it to todayIndex or weekDates, which would add the seven hours again.
QDateTime vietnamTime(const QDateTime& instant) { return instant.toUTC().addSecs(kVietnamOffsetSec); }

// Qt numbers the days from 1 for Monday to 7 for Sunday.
int todayIndex(const QDateTime& instant) { return vietnamTime(instant).date().dayOfWeek() - 1; }

std::array<QDateTime, 7> weekDates(const QDateTime& instant) {
    // On a Wednesday the index is 2, so two days back is Monday.
    const QDate monday = vietnamTime(instant).date().addDays(-todayIndex(instant));
    std::array<QDateTime, 7> dates;
    for (int i = 0; i < 7; ++i) dates[i] = midnightUtc(monday.addDays(i));
    return dates;
}

QString formatDayMonth(const QDateTime& date) {
    const QDate day = date.toUTC().date();
    return QStringLiteral("%1/%2").arg(day.day(), 2, 10, QLatin1Char('0')).arg(day.month(), 2, 10, QLatin1Char('0'));
}

QString longDayName(int dayIndex) {
    // Vietnamese weekday names count from two: index 0 gives "Thứ 2" and index 5 "Thứ 7", while
    // Sunday has a name of its own.
    return dayIndex == 6 ? QStringLiteral("Chủ nhật") : QStringLiteral("Thứ %1").arg(dayIndex + 2);
}

QString shortDayName(int dayIndex) {
    return dayIndex == 6 ? QStringLiteral("CN") : QStringLiteral("T%1").arg(dayIndex + 2);
}

QString movieMetaLine(const MovieCard& card) {
    const std::optional<QString> episode = episodeDisplayText(card);
    return joinParts({episode ? QStringLiteral("Tập ") + *episode : QString(), card.country.trimmed()});
}

QString showBadgeLabel(ShowBadge badge) {
    switch (badge) {
    case ShowBadge::up4k: return QStringLiteral("Đã lên 4K");
    case ShowBadge::up: return QStringLiteral("Đã lên");
    case ShowBadge::upcoming: return QStringLiteral("Sắp chiếu");
    case ShowBadge::missed: return QStringLiteral("Chưa lên");
    }
    // Reached only by a value outside the enum; with no default case, a compiler can warn when a
    // new badge is not handled.
    return {};
}

QString showBadgeShortLabel(ShowBadge badge) {
    switch (badge) {
    case ShowBadge::up4k: return QStringLiteral("đã lên 4K");
    case ShowBadge::up: return QStringLiteral("đã lên");
    case ShowBadge::upcoming: return QStringLiteral("sắp chiếu");
    case ShowBadge::missed: return QStringLiteral("chưa lên");
    }
    return {};
}

bool showBadgePositive(ShowBadge badge) { return badge == ShowBadge::up4k || badge == ShowBadge::up; }

// The order of the tests decides the badge: 4K goes before plain "up", and both go before the
// date, so a show already up is never reported as missed.
std::optional<ShowBadge> showBadge(const ScheduleWeek& week, const ScheduleDay& day, const ScheduleShow& show) {
    if (!week.fromCalendar) return std::nullopt;
    if (show.has4k) return ShowBadge::up4k;
    if (show.aired) return ShowBadge::up;
    // Both sides are midnights, so whole days are compared: a show of today that is not up is
    // still upcoming, and one of yesterday is missed.
    if (day.date < week.today) return ShowBadge::missed;
    return ShowBadge::upcoming;
}

}  // namespace tavirelo::schedule
