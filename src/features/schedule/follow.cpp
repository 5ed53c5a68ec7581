/*
 * Sends follow changes to the service and keeps the states changed in this run. toggle() writes
 * the wish into the map first, then one loop per title sends until the service holds the latest
 * wish. sending_ marks the titles with such a loop.
 */
#include "features/schedule/follow.h"

#include "core/network/api_client.h"
#include "data/library/movie_path.h"

namespace tavirelo::schedule {

QCoro::Task<> FollowApi::setFollowing(QString alias, bool following) {
    network::ApiClient* api = api_;
    const QString path = QStringLiteral("/movies/") + movieIdSegment(alias) + QStringLiteral("/follow");
    if (following) co_await api->post(path, QJsonObject());
    else co_await api->del(path);
}

FollowMap FollowOverrides::build(Ref& ref) {
    auth::watchSignedInUserId(ref);
    sending_.clear();
    return {};
}

void FollowOverrides::put(const QString& movieId, bool following) {
    FollowMap next = state();
    next.insert(movieId, following);
    setState(std::move(next));
}

QCoro::Task<bool> FollowOverrides::toggle(MovieCard movie, bool current) {
    const QString id = movie.id;
    put(id, !current);
    if (sending_.contains(id)) co_return true;  // the call under way sends the new wish after its own
    sending_.insert(id);
    const AliveToken alive = ticket();
    bool held = current;  // what the service holds
    // Two quick taps from false: true is sent, the second tap sets the wish to false, and the loop
    // sends false. A third tap during the first call restores true, so no further call follows.
    while (state().value(id, held) != held) {
        const bool wanted = state().value(id);
        bool refused = false;
        try {
            co_await ref().read(followApiProvider)->setFollowing(movie.alias, wanted);
        } catch (...) {
            refused = true;
        }
        if (!alive) co_return false;
        // Putting back the held state also discards any wish tapped in while the refused call ran.
        if (refused) {
            sending_.remove(id);
            put(id, held);
            co_return false;
        }
        held = wanted;
    }
    sending_.remove(id);
    co_return true;
}

std::optional<bool> effectiveFollowing(const FollowMap& overrides, const QString& movieId,
                                       std::optional<bool> initial) {
    if (!initial) return std::nullopt;
    const auto found = overrides.constFind(movieId);
    return found != overrides.cend() ? *found : *initial;
}

}  // namespace tavirelo::schedule
