// The local stand-in, a database of the test's own and a provider scope over both: the base of the tests that
// watch a repository's providers against the stand-in.
#pragma once

#include "core/db/app_database_provider.h"
#include "core/network/api_providers.h"
#include "stand_in_api.h"
#include "toolkit/scope/provider_scope.h"

#include <QtCore/QTemporaryDir>

#include <vector>

namespace tavirelo::test {

struct StandInScope {
    StandInApi stand;
    QTemporaryDir folder;
    db::AppDatabase database{[this] { return folder.filePath(QStringLiteral("tavirelo.sqlite")); }};
    ProviderScope scope;

    // `extra`: the test's own overrides besides the client and the database (a clock, a stream it feeds).
    // What they point to must outlive the scope: a stand keeps it in a base listed before this one.
    explicit StandInScope(std::vector<ProviderOverride> extra = {}) : scope(withStandIn(std::move(extra))) {}

    DevServer& server() { return stand.server; }

private:
    std::vector<ProviderOverride> withStandIn(std::vector<ProviderOverride> extra) {
        extra.insert(extra.begin(), {network::apiClientProvider.overrideWithValue(&stand.api),
                                     db::appDatabaseProvider.overrideWithValue(&database)});
        return extra;
    }
};

}  // namespace tavirelo::test
