#pragma once

// The rows of the one table, kv_entries: what is read back (KvEntry) and what is written
// (KvEntriesCompanion, whose fields may each be absent).

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

namespace tavirelo::db {

struct KvEntry {
    QString key;
    QString value;
    QDateTime updatedAt;  // whole seconds, UTC

    bool operator==(const KvEntry&) const = default;
    // "KvEntry(key: …, value: …, updatedAt: …)", for diagnostics.
    QString toString() const;
    // {"key", "value", "updatedAt" in milliseconds since the epoch}.
    QJsonObject toJson() const;
};

struct KvEntriesCompanion {
    std::optional<QString> key;
    std::optional<QString> value;
    std::optional<QDateTime> updatedAt;
    std::optional<qint64> rowId;

    // A row to insert: key, value and time present, the row id left to SQLite.
    static KvEntriesCompanion insert(QString key, QString value, QDateTime updatedAt);

    bool operator==(const KvEntriesCompanion&) const = default;
    QString toString() const;
};

}  // namespace tavirelo::db
