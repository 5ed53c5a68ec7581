#pragma once

#include "data/catalog/movie_card.h"

#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

namespace tavirelo {

// Weekday numbers follow the Vietnamese naming: 1 is Sunday ("Chủ nhật"), 2 is Monday ("Thứ 2") ... 7 Saturday.
// Gives the sorted weekday numbers that a free schedule text such as "Thứ 2, Thứ 5" names.
QList<int> parseScheduleDays(const QString& text);

// A group of titles that air on the weekdays its text names.
struct ScheduleGroup {
    Q_GADGET
    Q_PROPERTY(QString schedule MEMBER schedule CONSTANT)
    Q_PROPERTY(QList<tavirelo::MovieCard> items MEMBER items CONSTANT)

public:
    QString schedule;
    QList<MovieCard> items;

    static ScheduleGroup fromJson(const QJsonValue& value);

    friend bool operator==(const ScheduleGroup&, const ScheduleGroup&) = default;
};

// The titles airing on one weekday.
struct ScheduleWeekday {
    Q_GADGET
    Q_PROPERTY(int weekday MEMBER weekday CONSTANT)
    Q_PROPERTY(QList<tavirelo::MovieCard> items MEMBER items CONSTANT)

public:
    int weekday = 0;  // 1 (Sunday) to 7 (Saturday)
    QList<MovieCard> items;

    friend bool operator==(const ScheduleWeekday&, const ScheduleWeekday&) = default;
};

// The airing schedule; the service sends groups of titles with a free text naming their weekdays.
struct Schedule {
    Q_GADGET
    Q_PROPERTY(QList<tavirelo::ScheduleGroup> groups MEMBER groups CONSTANT)
    Q_PROPERTY(QList<tavirelo::ScheduleWeekday> week READ week CONSTANT)
    Q_PROPERTY(QList<tavirelo::MovieCard> unscheduled READ unscheduled CONSTANT)

public:
    QList<ScheduleGroup> groups;  // key "days", in server order

    static Schedule fromJson(const QJsonValue& value);

    // Seven weekdays, Monday first and Sunday last; a card is listed once a day.
    QList<ScheduleWeekday> week() const;
    // The cards of the groups whose text names no weekday.
    QList<MovieCard> unscheduled() const;

    friend bool operator==(const Schedule&, const Schedule&) = default;
};

// One reminder of the viewer's followed schedule.
struct ScheduleReminder {
    Q_GADGET
    Q_PROPERTY(tavirelo::MovieCard movie MEMBER movie CONSTANT)
    Q_PROPERTY(bool airsToday MEMBER airsToday CONSTANT)
    Q_PROPERTY(bool airsTomorrow MEMBER airsTomorrow CONSTANT)
    Q_PROPERTY(QString remindKey MEMBER remindKey CONSTANT)

public:
    MovieCard movie;  // read from the same object
    bool airsToday = false;
    bool airsTomorrow = false;
    QString remindKey;  // under which the schedule page remembers that it showed this reminder

    static ScheduleReminder fromJson(const QJsonValue& value);

    friend bool operator==(const ScheduleReminder&, const ScheduleReminder&) = default;
};

struct ScheduleMine {
    Q_GADGET
    Q_PROPERTY(bool enabled MEMBER enabled CONSTANT)
    Q_PROPERTY(QList<tavirelo::ScheduleReminder> items MEMBER items CONSTANT)

public:
    bool enabled = false;  // false: the schedule page shows none of the reminders
    QList<ScheduleReminder> items;

    static ScheduleMine fromJson(const QJsonValue& value);

    friend bool operator==(const ScheduleMine&, const ScheduleMine&) = default;
};

}  // namespace tavirelo

Q_DECLARE_METATYPE(tavirelo::ScheduleGroup)
Q_DECLARE_METATYPE(tavirelo::ScheduleWeekday)
Q_DECLARE_METATYPE(tavirelo::Schedule)
Q_DECLARE_METATYPE(tavirelo::ScheduleReminder)
Q_DECLARE_METATYPE(tavirelo::ScheduleMine)
