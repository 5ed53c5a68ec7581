// Makes a real database file refuse every write of one key, as a full or failing disk would, through
// triggers added from a second connection. The table must exist (the database has run a statement).
// Tests that use it link PkgConfig::SQLITE3.
#pragma once

#include <QtCore/QString>

#include <sqlite3.h>

#include <stdexcept>

namespace tavirelo::test {

// Runs the statements on a second connection to the file.
inline void execOnDatabaseFile(const QString& databaseFile, const QString& sql, const char* failure) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(databaseFile.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("the test database could not be opened");
    }
    const int status = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    if (status != SQLITE_OK) throw std::runtime_error(failure);
}

inline void refuseWritesOf(const QString& databaseFile, const QString& key) {
    QString quoted = key;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    const QString sql = QStringLiteral(
        "CREATE TRIGGER refuse_insert BEFORE INSERT ON kv_entries WHEN NEW.key = '%1' "
        "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END;"
        "CREATE TRIGGER refuse_update BEFORE UPDATE ON kv_entries WHEN NEW.key = '%1' "
        "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END;").arg(quoted);
    execOnDatabaseFile(databaseFile, sql, "the refusing triggers could not be made");
}

// Takes the refusal back: the disk works again.
inline void allowWritesAgain(const QString& databaseFile) {
    execOnDatabaseFile(databaseFile, QStringLiteral("DROP TRIGGER refuse_insert; DROP TRIGGER refuse_update;"),
                       "the refusing triggers could not be dropped");
}

}  // namespace tavirelo::test
