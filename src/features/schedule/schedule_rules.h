#pragma once

// The schedule's rules and actions as its views call them:
//
//     ScheduleRules.showLabels(week, day, show)     // null or {label, shortLabel, positive, badge}
//     ScheduleRules.todayIndex(view)                // Vietnam's weekday on the run's clock, Monday 0
//     ScheduleRules.toggleFollow(view, card, following).then(accepted => ...)
//     ScheduleRules.resolveReminders(view, mine).then(reminders => ...)

#include "data/catalog/schedule.h"
#include "features/schedule/schedule_reminders.h"
#include "features/schedule/schedule_week.h"

#include <QCoro/QCoroQmlTask>
#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace tavirelo::schedule {

class ScheduleRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The show's badge (badge: true) or, without one, the title's status label; null when neither exists.
    // label: the phone rows' chip, shortLabel: the desktop cards' inline text, positive: green.
    Q_INVOKABLE QVariant showLabels(const tavirelo::schedule::ScheduleWeek& week,
                                    const tavirelo::schedule::ScheduleDay& day,
                                    const tavirelo::schedule::ScheduleShow& show) const;
    // A title without a fixed day as a show: no time, follow state unknown.
    Q_INVOKABLE tavirelo::schedule::ScheduleShow showOf(const tavirelo::MovieCard& card) const {
        return ScheduleShow::ofCard(card);
    }
    // The status label alone, for titles shown without a badge.
    Q_INVOKABLE QVariant cardLabels(const tavirelo::MovieCard& card) const;
    Q_INVOKABLE QString formatDayMonth(const QDateTime& date) const { return schedule::formatDayMonth(date); }
    Q_INVOKABLE QString longDayName(int dayIndex) const { return schedule::longDayName(dayIndex); }
    Q_INVOKABLE QString shortDayName(int dayIndex) const { return schedule::shortDayName(dayIndex); }
    Q_INVOKABLE QString reminderText(const tavirelo::ScheduleReminder& reminder) const {
        return schedule::reminderText(reminder);
    }
    // ids: the favourite title ids as scheduleFavoriteIdsProvider gives them.
    Q_INVOKABLE tavirelo::schedule::ScheduleWeek onlyMovies(const tavirelo::schedule::ScheduleWeek& week,
                                                            const QStringList& ids) const;
    // overrides: followOverridesProvider's map; initial: the show's following (null, true or false).
    Q_INVOKABLE QVariant effectiveFollowing(const QVariantMap& overrides, const QString& movieId,
                                            const QVariant& initial) const;

    // The run's clock, through the scope of the view's engine.
    Q_INVOKABLE int todayIndex(QQuickItem* view) const;
    // The seven dates of the week `offset` weeks from the current one.
    Q_INVOKABLE QVariantList weekDates(QQuickItem* view, int offset) const;

    // FollowOverrides::toggle; resolves with true when the service took the change.
    Q_INVOKABLE QCoro::QmlTask toggleFollow(QQuickItem* view, const tavirelo::MovieCard& movie, bool current) const;
    // Picks the reminders of the followed schedule to show and stores their keys as shown; resolves with the
    // reminders, or none (an empty list) when the stored keys could not be read or written.
    Q_INVOKABLE QCoro::QmlTask resolveReminders(QQuickItem* view, const tavirelo::ScheduleMine& mine) const;
};

}  // namespace tavirelo::schedule
