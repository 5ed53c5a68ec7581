/*
 * Bridges the schedule's plain functions to QML, turning optionals, lists and records into
 * variants a view can read. Calls that need the clock, the database or the follow state find their
 * ProviderScope through the view passed in. The two asynchronous actions hand that scope to
 * file-local coroutines, which do the work and give the task its result. Reminders go through a
 * read, pick, store and return sequence in resolve.
 */
#include "features/schedule/schedule_rules.h"

#include "core/db/app_database_provider.h"
#include "features/schedule/follow.h"
#include "features/schedule/schedule_reminders.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/scope/provider_scope.h"

#include <QtQuick/QQuickItem>

namespace tavirelo::schedule {

namespace {

QVariantList variantList(const QList<ScheduleReminder>& reminders) {
    QVariantList list;
    for (const ScheduleReminder& reminder : reminders) list.append(QVariant::fromValue(reminder));
    return list;
}

// The card is taken by value because a coroutine keeps its by-value parameters in its own frame;
// the reference given to toggleFollow may be gone once this suspends. Without a scope the change
// counts as not accepted.
QCoro::Task<bool> toggle(ProviderScope* scope, MovieCard movie, bool current) {
    if (!scope) co_return false;
    co_return co_await scope->notifier(followOverridesProvider)->toggle(std::move(movie), current);
}

// Gives the reminders to show and records them as shown in the same run. The list is a copy for
// the same reason as in toggle.
QCoro::Task<QVariantList> resolve(ProviderScope* scope, QList<ScheduleReminder> reminders) {
    if (!scope) co_return QVariantList();
    db::AppDatabase* database = scope->read(db::appDatabaseProvider);
    try {
        QStringList seen = decodeSeenKeys(co_await database->getValue(kRemindedKey));
        const QList<ScheduleReminder> fresh = freshReminders(reminders, seen);
        // Nothing new means no write, so the stored keys stay as they are.
        if (fresh.isEmpty()) co_return QVariantList();
        // New keys go to the end, where encodeSeenKeys keeps them when the limit is passed.
        for (const ScheduleReminder& reminder : fresh) seen.append(reminder.remindKey);
        // Stored before the reminders are returned: if the write throws, none are shown now and
        // they stay fresh for the next call.
        co_await database->setValue(kRemindedKey, encodeSeenKeys(seen));
        co_return variantList(fresh);
    } catch (const std::exception& e) {
        qWarning().noquote() << "lịch chiếu: không lưu được nhắc đã xem:" << e.what();
        co_return QVariantList();
    }
}

}  // namespace

QVariant ScheduleRules::showLabels(const ScheduleWeek& week, const ScheduleDay& day, const ScheduleShow& show) const {
    const std::optional<ShowBadge> badge = showBadge(week, day, show);
    // A show in a rebuilt week has no badge, so its labels come from the title's status.
    if (!badge) return cardLabels(show.movie);
    return QVariantMap{{QStringLiteral("label"), showBadgeLabel(*badge)},
                       {QStringLiteral("shortLabel"), showBadgeShortLabel(*badge)},
                       {QStringLiteral("positive"), showBadgePositive(*badge)},
                       {QStringLiteral("badge"), true}};
}

QVariant ScheduleRules::cardLabels(const MovieCard& card) const {
    const std::optional<MovieStatus> status = card.status();
    // A variant holding nullptr reaches QML as null, while an empty QVariant would arrive as
    // undefined.
    if (!status) return QVariant::fromValue(nullptr);
    const QString label = movieStatusLabel(*status);
    return QVariantMap{{QStringLiteral("label"), label},
                       {QStringLiteral("shortLabel"), label},
                       {QStringLiteral("positive"), *status != MovieStatus::upcoming},
                       {QStringLiteral("badge"), false}};
}

ScheduleWeek ScheduleRules::onlyMovies(const ScheduleWeek& week, const QStringList& ids) const {
    return schedule::onlyMovies(week, QSet<QString>(ids.cbegin(), ids.cend()));
}

QVariant ScheduleRules::effectiveFollowing(const QVariantMap& overrides, const QString& movieId,
                                           const QVariant& initial) const {
    // Only the entry of this title is carried over, so the whole QML map need not be converted.
    FollowMap map;
    if (const auto found = overrides.constFind(movieId); found != overrides.cend()) {
        map.insert(movieId, found->toBool());
    }
    // The type is checked first because toBool() on a null value gives false, which would turn an
    // unknown follow state into "not following".
    const std::optional<bool> known =
        initial.typeId() == QMetaType::Bool ? std::optional<bool>(initial.toBool()) : std::nullopt;
    return variantOrNull(schedule::effectiveFollowing(map, movieId, known));
}

int ScheduleRules::todayIndex(QQuickItem* view) const {
    ProviderScope* scope = ProviderScope::ofQmlObject(view);
    // Without a scope the device's clock stands in, so a view outside one still gets a weekday.
    return schedule::todayIndex(scope ? scope->read(clockProvider)->nowUtc() : QDateTime::currentDateTimeUtc());
}

QVariantList ScheduleRules::weekDates(QQuickItem* view, int offset) const {
    ProviderScope* scope = ProviderScope::ofQmlObject(view);
    const QDateTime now = scope ? scope->read(clockProvider)->nowUtc() : QDateTime::currentDateTimeUtc();
    QVariantList dates;
    // Moving by whole weeks keeps the weekday: from a Wednesday, offset 1 gives the next
    // Wednesday, and weekDates then steps back to its Monday. Widening to qint64 first keeps the
    // product from overflowing int.
    for (const QDateTime& date : schedule::weekDates(now.addDays(7 * qint64(offset)))) dates.append(date);
    return dates;
}

QCoro::QmlTask ScheduleRules::toggleFollow(QQuickItem* view, const MovieCard& movie, bool current) const {
    return toggle(ProviderScope::ofQmlObject(view), movie, current);
}

QCoro::QmlTask ScheduleRules::resolveReminders(QQuickItem* view, const ScheduleMine& mine) const {
    return resolve(ProviderScope::ofQmlObject(view), mine.items);
}

}  // namespace tavirelo::schedule
