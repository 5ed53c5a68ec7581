#pragma once

// The module's local key-value database: one SQLite file with the single table kv_entries
// (key TEXT primary key, value TEXT, updated_at INTEGER seconds), schema version 1. All statements run
// on the database's own worker thread, one at a time, in the order they were issued; each call is one
// statement. Errors reach the caller as the task's DatabaseException.
//
//     auto db = AppDatabase::atHostLocation();
//     co_await db->setValue("catalog.home.v1", json);
//     std::optional<QString> cached = co_await db->getValue("catalog.home.v1");

#include "core/db/kv_entry.h"
#include "toolkit/async/clock.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace tavirelo::db {

class SqliteWorker;

class AppDatabase {
public:
    static constexpr int kSchemaVersion = 1;

    // Gives the database file; runs on the worker at the first statement (see SqliteWorker::Locate).
    using Locate = std::function<QString()>;
    // The time of a write is the clock's time when the write is issued. The clock outlives the database.
    explicit AppDatabase(Locate locateFile, const Clock& clock = SystemClock::instance());
    // Closes the database once the statements already issued have run.
    ~AppDatabase();
    AppDatabase(const AppDatabase&) = delete;
    AppDatabase& operator=(const AppDatabase&) = delete;

    // "tavirelo.sqlite" in the folder prepareDatabaseDirectory chooses from the system's folders.
    static std::unique_ptr<AppDatabase> atHostLocation(const Clock& clock = SystemClock::instance());

    // The value stored under key, or nothing.
    QCoro::Task<std::optional<QString>> getValue(QString key);
    // Inserts the row, or updates value and time of the row with that key.
    QCoro::Task<> setValue(QString key, QString value);
    // Gives what `change` makes of the value stored under key (nothing stored: none) and stores it when it is
    // a value. The read and the write are one job of the worker, so no statement comes between them; `change`
    // runs on the worker's thread. The job is issued before the call returns, so it runs even when the
    // database is destroyed at once.
    using ValueChange = std::function<std::optional<QString>(const std::optional<QString>& current)>;
    QCoro::Task<> updateValue(QString key, ValueChange change);
    // Completes normally when there is no such row.
    QCoro::Task<> removeValue(QString key);
    // Deletes every row whose key begins with prefix (exactly, letter case included); gives the count.
    QCoro::Task<int> removeValuesWithPrefix(QString prefix);
    // The keys that begin with prefix (by the same exact rule), in key order.
    QCoro::Task<QStringList> keysWithPrefix(QString prefix);

    // The same upsert as setValue for a prepared row; a row without key, value or time is refused
    // before it reaches SQLite.
    QCoro::Task<> insertOrUpdate(KvEntriesCompanion row);
    // The whole row stored under key, or nothing.
    QCoro::Task<std::optional<KvEntry>> entry(QString key);

    // Completes once every statement issued before it has run.
    QCoro::Task<> drain();
    // Closes the database now, once the statements already issued have run (the program is about to end);
    // later statements fail with DatabaseException.
    void close();

private:
    SqliteWorker& worker() const;

    std::unique_ptr<SqliteWorker> worker_;
    const Clock& clock_;
};

// The LIKE pattern matching every text that begins with prefix, with "\" as the escape character:
// "\", "%" and "_" of the prefix are escaped, then "%" follows.
QString likePrefixPattern(const QString& prefix);

}  // namespace tavirelo::db
