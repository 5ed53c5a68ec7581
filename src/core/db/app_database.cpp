/*
 * Each operation packs its arguments by value into a job for the one SqliteWorker and awaits the
 * job's future, so the SQL and the reading of rows happen on the worker's thread. Statements
 * grouped in one job, as in updateValue, have no other job between them. setValue builds a
 * companion row and goes through insertOrUpdate, while the prefix operations share one WHERE
 * condition. After close(), worker() throws and no new job is queued.
 */
#include "core/db/app_database.h"

#include "core/storage/path_rules.h"
#include "core/db/database_exception.h"
#include "core/db/database_location.h"
#include "core/db/sqlite_statement.h"
#include "core/db/sqlite_worker.h"

#include <QCoro/QCoroFuture>

#include <sqlite3.h>

namespace tavirelo::db {
namespace {

// The version number is set inside the transaction, so the table and the version 1 that marks it
// as created are committed together or not at all.
constexpr const char* kCreateSchema =
    "BEGIN;"
    "CREATE TABLE IF NOT EXISTS \"kv_entries\" ("
    "\"key\" TEXT NOT NULL, \"value\" TEXT NOT NULL, \"updated_at\" INTEGER NOT NULL, PRIMARY KEY (\"key\"));"
    "PRAGMA user_version = 1;"
    "COMMIT;";

constexpr const char* kUpsert =
    "INSERT INTO \"kv_entries\" (\"key\", \"value\", \"updated_at\") VALUES (?1, ?2, ?3) "
    "ON CONFLICT(\"key\") DO UPDATE SET \"value\" = excluded.\"value\", \"updated_at\" = excluded.\"updated_at\"";
// The row id counts only when the key is new: on a key conflict just value and time change, and
// the existing row keeps its id.
constexpr const char* kUpsertWithRowId =
    "INSERT INTO \"kv_entries\" (\"key\", \"value\", \"updated_at\", \"rowid\") VALUES (?1, ?2, ?3, ?4) "
    "ON CONFLICT(\"key\") DO UPDATE SET \"value\" = excluded.\"value\", \"updated_at\" = excluded.\"updated_at\"";

constexpr const char* kSelectValue = "SELECT \"value\" FROM \"kv_entries\" WHERE \"key\" = ?1";

// The keys that begin with ?2 (bound to likePrefixPattern of it as ?1): LIKE ignores the case of ASCII letters,
// the second condition keeps the match exact.
#define TAVIRELO_KEY_HAS_PREFIX "\"key\" LIKE ?1 ESCAPE '\\' AND substr(\"key\", 1, length(?2)) = ?2"

// Creates the table on a new file (user_version still 0).
void prepareSchema(sqlite3* db) {
    SqliteStatement version(db, "PRAGMA user_version");
    const qint64 current = version.step() ? version.integer(0) : 0;
    if (current == 0) {
        try {
            executeSql(db, kCreateSchema);
        } catch (...) {
            // A failing statement stops the batch with the transaction still open. The rollback's
            // own result is ignored so that the first error is the one rethrown.
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
}

}  // namespace

AppDatabase::AppDatabase(Locate locateFile, const Clock& clock)
    : worker_(std::make_unique<SqliteWorker>(std::move(locateFile), prepareSchema)), clock_(clock) {}

// Defaulted here because the header only forward-declares SqliteWorker, and unique_ptr needs the
// complete type to delete it.
AppDatabase::~AppDatabase() = default;

QCoro::Task<> AppDatabase::drain() {
    // An empty job is enough: the worker runs jobs in order, so its future completes after those
    // queued earlier.
    QFuture<void> done = worker().submit<void>([](sqlite3*) {});
    co_await done;
}

// Blocks the calling thread, since the worker's destructor waits until the queued jobs have run
// and the thread has ended.
void AppDatabase::close() { worker_.reset(); }

SqliteWorker& AppDatabase::worker() const {
    if (!worker_) throw DatabaseException(QStringLiteral("Cơ sở dữ liệu đã đóng."));
    return *worker_;
}

std::unique_ptr<AppDatabase> AppDatabase::atHostLocation(const Clock& clock) {
    return std::make_unique<AppDatabase>(
        [] { return storage::joinPath(prepareDatabaseDirectory(storage::hostStorageFolders()), kDatabaseFileName); },
        clock);
}

QCoro::Task<std::optional<QString>> AppDatabase::getValue(QString key) {
    QFuture<std::optional<QString>> value = worker().submit<std::optional<QString>>(
        [key](sqlite3* db) -> std::optional<QString> {
            SqliteStatement select(db, kSelectValue);
            select.bind(1, key);
            if (!select.step()) return std::nullopt;
            return select.text(0);
        });
    co_return co_await value;
}

QCoro::Task<> AppDatabase::setValue(QString key, QString value) {
    QCoro::Task<> written = insertOrUpdate(KvEntriesCompanion::insert(key, value, clock_.nowUtc()));
    co_await std::move(written);
}

QCoro::Task<> AppDatabase::updateValue(QString key, ValueChange change) {
    QFuture<void> updated = worker().submit<void>(
        [key, change = std::move(change), seconds = clock_.nowUtc().toSecsSinceEpoch()](sqlite3* db) {
            std::optional<QString> current;
            {
                // The inner block finalises the SELECT before `change` runs and the upsert starts,
                // so no read is left open during the write.
                SqliteStatement select(db, kSelectValue);
                select.bind(1, key);
                if (select.step()) current = select.text(0);
            }
            const std::optional<QString> next = change(current);
            // An empty result from `change` leaves the row as it was, its time included; it does
            // not delete it.
            if (next) SqliteStatement(db, kUpsert).bind(1, key).bind(2, *next).bind(3, seconds).run();
        });
    co_await updated;
}

QCoro::Task<> AppDatabase::removeValue(QString key) {
    QFuture<void> removed = worker().submit<void>([key](sqlite3* db) {
        SqliteStatement(db, "DELETE FROM \"kv_entries\" WHERE \"key\" = ?1").bind(1, key).run();
    });
    co_await removed;
}

QCoro::Task<int> AppDatabase::removeValuesWithPrefix(QString prefix) {
    QFuture<int> removed = worker().submit<int>([prefix](sqlite3* db) {
        // For the prefix "Cat." the LIKE pattern "Cat.%" also accepts "cat.home", but substr then
        // gives "cat.", which differs, so that row stays. An empty prefix matches every row.
        SqliteStatement(db, "DELETE FROM \"kv_entries\" WHERE " TAVIRELO_KEY_HAS_PREFIX)
            .bind(1, likePrefixPattern(prefix))
            .bind(2, prefix)
            .run();
        // Must be read in the same job as the DELETE, because a later statement on the connection
        // would replace the count.
        return changedRows(db);
    });
    co_return co_await removed;
}

QCoro::Task<QStringList> AppDatabase::keysWithPrefix(QString prefix) {
    QFuture<QStringList> keys = worker().submit<QStringList>([prefix](sqlite3* db) {
        SqliteStatement select(db, "SELECT \"key\" FROM \"kv_entries\" WHERE " TAVIRELO_KEY_HAS_PREFIX
                                   " ORDER BY \"key\"");
        select.bind(1, likePrefixPattern(prefix)).bind(2, prefix);
        QStringList found;
        while (select.step()) found.append(select.text(0));
        return found;
    });
    co_return co_await keys;
}

QCoro::Task<> AppDatabase::insertOrUpdate(KvEntriesCompanion row) {
    if (!row.key || !row.value || !row.updatedAt) {
        throw DatabaseException(QStringLiteral("Thiếu khoá, giá trị hoặc thời điểm ghi: ") + row.toString());
    }
    QFuture<void> written = worker().submit<void>(
        [key = *row.key, value = *row.value, seconds = row.updatedAt->toSecsSinceEpoch(), rowId = row.rowId](sqlite3* db) {
            // ?4 exists only in the longer statement, so the choice here and the bind below must
            // depend on the same condition; binding a parameter the statement lacks fails.
            SqliteStatement upsert(db, rowId ? kUpsertWithRowId : kUpsert);
            upsert.bind(1, key).bind(2, value).bind(3, seconds);
            if (rowId) upsert.bind(4, *rowId);
            upsert.run();
        });
    co_await written;
}

QCoro::Task<std::optional<KvEntry>> AppDatabase::entry(QString key) {
    QFuture<std::optional<KvEntry>> found = worker().submit<std::optional<KvEntry>>(
        [key](sqlite3* db) -> std::optional<KvEntry> {
            SqliteStatement select(db, "SELECT \"key\", \"value\", \"updated_at\" FROM \"kv_entries\" WHERE \"key\" = ?1");
            select.bind(1, key);
            if (!select.step()) return std::nullopt;
            return KvEntry{select.text(0), select.text(1), QDateTime::fromSecsSinceEpoch(select.integer(2), Qt::UTC)};
        });
    co_return co_await found;
}

QString likePrefixPattern(const QString& prefix) {
    QString pattern;
    pattern.reserve(prefix.size() + 1);
    for (QChar c : prefix) {
        // The prefix a_b% becomes a\_b\%%, where only the last % is a wildcard. A backslash left
        // bare would act as the escape for the character after it, and keys that really contain
        // the backslash would be missed.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_')) pattern += QLatin1Char('\\');
        pattern += c;
    }
    return pattern + QLatin1Char('%');
}

}  // namespace tavirelo::db
