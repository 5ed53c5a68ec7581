#pragma once

#include "core/db/app_database_provider.h"
#include "features/netquality/speed_verdict.h"
#include "toolkit/scope/provider.h"

namespace tavirelo::netquality {

// Lives while a speed-test screen listens; going away cancels a run in progress.
extern const Provider<SpeedTester*> speedTesterProvider;

inline const auto speedHistoryStoreProvider = Provider<SpeedHistoryStore*>("speedHistoryStoreProvider", [](Ref& ref) {
    return std::make_unique<SpeedHistoryStore>(*ref.watch(db::appDatabaseProvider));
});

}  // namespace tavirelo::netquality
