/*
 * Loads the schedule data and exposes it to QML by name. Both fetches watch the signed-in user's
 * id, so another user makes them run again. The week fetch turns the service's answer into a
 * ScheduleWeek, and the favourites fetch reduces the favourite list to its title ids. The
 * registration adds converters where a result is turned into a plain list or map for QML.
 */
#include "features/schedule/schedule_providers.h"

#include "data/account/account_providers.h"
#include "features/schedule/follow.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/scope/qml_provider_registry.h"

#include <QtCore/QVariantMap>

namespace tavirelo::schedule {

QCoro::Task<ScheduleWeek> fetchScheduleWeek(Ref& ref, int offset) {
    const bool signedIn = auth::watchSignedInUserId(ref).has_value();
    network::ApiClient* api = ref.watch(network::apiClientProvider);
    Clock* clock = ref.read(clockProvider);
    network::HttpQuery query;
    // The current week is asked for without a parameter; offset -1 sends week=-1.
    if (offset != 0) query.append({QStringLiteral("week"), QString::number(offset)});
    const QJsonObject answer = co_await api->get(QStringLiteral("/schedule"), query,
                                                 signedIn ? network::ApiAuth::optional : network::ApiAuth::none);
    // The clock is read after the answer has arrived, so a request that crosses midnight gets the
    // new day as today.
    co_return ScheduleWeek::fromJson(answer, offset, clock->nowUtc());
}

QCoro::Task<QSet<QString>> fetchScheduleFavoriteIds(Ref& ref) {
    // The id is watched before this early return, so signing in later runs the fetch again.
    if (!auth::watchSignedInUserId(ref)) co_return QSet<QString>();
    FavoriteRepository* favorites = ref.watch(favoriteRepositoryProvider);
    QSet<QString> ids;
    for (const FavoriteItem& item : co_await favorites->list()) ids.insert(item.movie.id);
    co_return ids;
}

void registerScheduleQmlProviders() {
    registerQmlProvider(QStringLiteral("scheduleWeekProvider"), scheduleWeekProvider);
    // A set has no fixed order, so the views must not rely on the order of these ids.
    registerQmlProvider(QStringLiteral("scheduleFavoriteIdsProvider"), scheduleFavoriteIdsProvider,
                        [](const QSet<QString>& ids) { return QVariant(QStringList(ids.cbegin(), ids.cend())); });
    registerQmlProvider(QStringLiteral("followOverridesProvider"), followOverridesProvider, [](const FollowMap& map) {
        QVariantMap overrides;
        for (auto it = map.cbegin(); it != map.cend(); ++it) overrides.insert(it.key(), it.value());
        return QVariant(overrides);
    });
}

}  // namespace tavirelo::schedule
