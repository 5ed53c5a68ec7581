// The local stand-in, a database of the test's own and a provider scope over both: the base of the tests that
// watch a repository's providers against the stand-in.
#pragma once

#include "core/db/app_database_provider.h"
#include "core/network/api_providers.h"
#include "stand_in_api.h"
#include "toolkit/scope/provider_scope.h"

#include <QtCore/QTemporaryDir>

namespace tavirelo::test {

struct StandInScope {
    StandInApi stand;
    QTemporaryDir folder;
    db::AppDatabase database{[this] { return folder.filePath(QStringLiteral("tavirelo.sqlite")); }};
    ProviderScope scope{network::apiClientProvider.overrideWithValue(&stand.api),
                        db::appDatabaseProvider.overrideWithValue(&database)};

    DevServer& server() { return stand.server; }
};

}  // namespace tavirelo::test
