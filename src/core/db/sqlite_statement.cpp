/*
 * Carries one SQL statement through its life: prepared in the constructor, bound, stepped row by
 * row, finalised in the destructor. Columns may be read only while step() has just returned true.
 * SQLite error codes from these calls end in fail(), which throws with the connection's latest
 * message.
 */
#include "core/db/sqlite_statement.h"

#include "core/db/database_exception.h"

#include <sqlite3.h>

namespace tavirelo::db {

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db_, sql, -1, &statement_, nullptr) != SQLITE_OK) fail("chuẩn bị câu lệnh");
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

SqliteStatement& SqliteStatement::bind(int index, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed on
    // return.
    if (sqlite3_bind_text64(statement_, index, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()),
                            SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK) {
        fail("gắn tham số");
    }
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, qint64 value) {
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) fail("gắn tham số");
    return *this;
}

bool SqliteStatement::step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    fail("chạy câu lệnh");
}

void SqliteStatement::run() {
    while (step()) {
    }
}

QString SqliteStatement::text(int column) const {
    // The text is fetched before its length, so the byte count refers to the UTF-8 form. A NULL
    // column gives a null pointer and length 0, hence an empty string.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(statement_, column));
}

qint64 SqliteStatement::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

void SqliteStatement::fail(const char* what) const {
    throw DatabaseException(QStringLiteral("Cơ sở dữ liệu lỗi khi %1: %2")
                                .arg(QString::fromUtf8(what), QString::fromUtf8(sqlite3_errmsg(db_))));
}

void executeSql(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is copied into a QString before SQLite's buffer is freed.
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(db));
        sqlite3_free(error);
        throw DatabaseException(QStringLiteral("Cơ sở dữ liệu lỗi khi chạy câu lệnh: ") + message);
    }
}

int changedRows(sqlite3* db) {
    return sqlite3_changes(db);
}

}  // namespace tavirelo::db
