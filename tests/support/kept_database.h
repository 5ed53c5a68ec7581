// A database that stays open until the test process ends, as the program's does for its run: work a page
// started (the home page the router opens on first fetches and stores) may end after the page's window went.
#pragma once

#include "core/db/app_database.h"

#include <QtCore/QTemporaryDir>

#include <memory>
#include <vector>

namespace tavirelo::test {

struct KeptDatabase {
    QTemporaryDir folder;
    db::AppDatabase database{[this] { return folder.filePath(QStringLiteral("tavirelo.sqlite")); }};
};

inline std::vector<std::unique_ptr<KeptDatabase>>& keptDatabases() {
    static std::vector<std::unique_ptr<KeptDatabase>> databases;
    return databases;
}

// A new database in a folder of its own, kept until closeKeptDatabases.
inline db::AppDatabase* keepNewDatabase() {
    keptDatabases().push_back(std::make_unique<KeptDatabase>());
    return &keptDatabases().back()->database;
}

// Call in cleanupTestCase: the databases' threads end while the application runs.
inline void closeKeptDatabases() { keptDatabases().clear(); }

}  // namespace tavirelo::test
