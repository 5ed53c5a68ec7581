#pragma once

#include "toolkit/async/errors.h"

namespace tavirelo::db {

// A failure of the local database: it could not be opened, SQLite refused a statement, or a row was
// incomplete.
class DatabaseException : public Exception {
public:
    using Exception::Exception;
    QString toString() const override { return QStringLiteral("DatabaseException: ") + message(); }
};

}  // namespace tavirelo::db
