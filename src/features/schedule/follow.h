#pragma once

// Following a title for schedule reminders: the service's call, the map of follow states changed in this
// run (shared by every bell, so a title listed on several days changes everywhere at once) and the rule
// that decides what a bell shows.
//
// Taps on one title are sent one at a time: while a call runs, a further tap only changes the wanted
// state, and when the call ends one more call sends the last wanted state if it differs from what the
// service now holds. A failure puts back the state the service holds.

#include "core/network/api_providers.h"
#include "data/catalog/movie_card.h"
#include "data/session/signed_in_provider.h"
#include "toolkit/scope/scope.h"

#include <QCoro/QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QSet>

namespace tavirelo::schedule {

class FollowApi {
public:
    explicit FollowApi(network::ApiClient& api) : api_(&api) {}

    // POST (follow) or DELETE (unfollow) "/movies/<alias>/follow", signed in. An alias that cannot be one
    // path segment (empty, "." or "..") sends nothing and fails as the service's refusal would.
    QCoro::Task<> setFollowing(QString alias, bool following);

private:
    network::ApiClient* api_;
};

inline const auto followApiProvider = Provider<FollowApi*>(QStringLiteral("followApiProvider"), [](Ref& ref) {
    return std::make_unique<FollowApi>(*ref.watch(network::apiClientProvider));
});

using FollowMap = QHash<QString, bool>;  // title id → followed

class FollowOverrides : public Notifier<FollowMap> {
    Q_OBJECT

public:
    // Empty, and again whenever the signed-in user changes.
    FollowMap build(Ref& ref) override;

    // Turns the follow state of the title from `current` (what its bell showed) to the other one at once;
    // gives true when the service took the change, false after it refused and the state was put back.
    QCoro::Task<bool> toggle(MovieCard movie, bool current);

private:
    void put(const QString& movieId, bool following);

    QSet<QString> sending_;  // titles whose calls are under way
};

inline const auto followOverridesProvider = NotifierProvider<FollowOverrides>(QStringLiteral("followOverridesProvider"));

// What a bell shows: none when the service did not say (no override can add a bell), else the run's
// change of the title, else what the service said.
std::optional<bool> effectiveFollowing(const FollowMap& overrides, const QString& movieId,
                                       std::optional<bool> initial);

}  // namespace tavirelo::schedule
