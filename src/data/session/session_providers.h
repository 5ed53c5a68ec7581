#pragma once

#include "core/db/app_database_provider.h"
#include "data/session/session_cache.h"
#include "data/session/user_data_cleanup.h"
#include "toolkit/scope/provider.h"

namespace tavirelo::auth {

// The one session cache and the one per-user wipe, over the scope's database.
inline const auto sessionCacheProvider = Provider<SessionCache*>(QStringLiteral("sessionCacheProvider"), [](Ref& ref) {
    return std::make_unique<SessionCache>(*ref.watch(db::appDatabaseProvider));
});
inline const auto userDataCleanupProvider = Provider<UserDataCleanup*>(QStringLiteral("userDataCleanupProvider"), [](Ref& ref) {
    return std::make_unique<UserDataCleanup>(*ref.watch(db::appDatabaseProvider));
});

}  // namespace tavirelo::auth
