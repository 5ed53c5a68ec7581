#pragma once

#include "core/db/app_database.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/scope/provider.h"

namespace tavirelo::db {

// The scope's one database over the program's file, created on first read and kept while the scope lives;
// disposing the scope closes it (after the statements already issued). Each scope gets its own.
inline const auto appDatabaseProvider = Provider<AppDatabase*>("appDatabaseProvider", [](Ref& ref) {
    return AppDatabase::atHostLocation(*ref.watch(clockProvider));
});

}  // namespace tavirelo::db
