#pragma once

// The schedule's data for its views: one week per offset from the current week, kept for the run and
// fetched again when the signed-in user changes or a view invalidates it, and the ids of the signed-in
// user's favourite titles for the favourites-only filter.
//
//     Watch { id: week; provider: "scheduleWeekProvider"; arg: 0 }           // value: ScheduleWeek
//     Watch { id: favourites; provider: "scheduleFavoriteIdsProvider" }      // value: list of title ids
//     Watch { provider: "followOverridesProvider" }                         // value: {title id: bool}

#include "core/network/api_providers.h"
#include "data/session/signed_in_provider.h"
#include "features/schedule/schedule_week.h"
#include "toolkit/scope/scope.h"

#include <QtCore/QSet>

namespace tavirelo::schedule {

QCoro::Task<ScheduleWeek> fetchScheduleWeek(Ref& ref, int offset);
inline const auto scheduleWeekProvider =
    FutureProvider<ScheduleWeek>::family<int>(QStringLiteral("scheduleWeekProvider"), fetchScheduleWeek);

// Empty without a request while signed out.
QCoro::Task<QSet<QString>> fetchScheduleFavoriteIds(Ref& ref);
inline const auto scheduleFavoriteIdsProvider = FutureProvider<QSet<QString>>(
    QStringLiteral("scheduleFavoriteIdsProvider"), fetchScheduleFavoriteIds, AutoDispose);

// Makes the schedule providers reachable by name from QML Watch items; call once before the views load.
void registerScheduleQmlProviders();

}  // namespace tavirelo::schedule
