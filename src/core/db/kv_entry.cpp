/*
 * Turns rows into text and JSON and builds the companion used for inserts; absent companion fields
 * are printed as "absent".
 */
#include "core/db/kv_entry.h"

namespace tavirelo::db {
namespace {

template <typename T>
QString shown(const std::optional<T>& field) {
    if (!field) return QStringLiteral("absent");
    // if constexpr drops the branches that do not fit T; otherwise QString::number would have to
    // compile for QString and QDateTime too.
    if constexpr (std::is_same_v<T, QDateTime>) {
        return field->toString(Qt::ISODate);
    } else if constexpr (std::is_same_v<T, QString>) {
        return *field;
    } else {
        return QString::number(*field);
    }
}

}  // namespace

QString KvEntry::toString() const {
    // One arg call fills all the places at once, so a key or value containing "%3" is printed as
    // it is, not replaced.
    return QStringLiteral("KvEntry(key: %1, value: %2, updatedAt: %3)")
        .arg(key, value, updatedAt.toString(Qt::ISODate));
}

QJsonObject KvEntry::toJson() const {
    return {{QStringLiteral("key"), key},
            {QStringLiteral("value"), value},
            {QStringLiteral("updatedAt"), updatedAt.toMSecsSinceEpoch()}};
}

KvEntriesCompanion KvEntriesCompanion::insert(QString key, QString value, QDateTime updatedAt) {
    return {std::move(key), std::move(value), std::move(updatedAt), std::nullopt};
}

QString KvEntriesCompanion::toString() const {
    return QStringLiteral("KvEntriesCompanion(key: %1, value: %2, updatedAt: %3, rowid: %4)")
        .arg(shown(key), shown(value), shown(updatedAt), shown(rowId));
}

}  // namespace tavirelo::db
