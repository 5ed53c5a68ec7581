#pragma once

// A prepared SQLite statement with bound parameters; every failure becomes a DatabaseException.

#include <QtCore/QString>

struct sqlite3;
struct sqlite3_stmt;

namespace tavirelo::db {

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters are numbered from 1, as in "?1".
    SqliteStatement& bind(int index, const QString& text);
    SqliteStatement& bind(int index, qint64 value);

    // True while a result row is ready; false once the statement is done.
    bool step();
    // step() until done.
    void run();

    QString text(int column) const;
    qint64 integer(int column) const;

private:
    [[noreturn]] void fail(const char* what) const;

    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

// Runs SQL without parameters (one or more statements).
void executeSql(sqlite3* db, const char* sql);

// The number of rows changed by the last statement of the connection.
int changedRows(sqlite3* db);

}  // namespace tavirelo::db
