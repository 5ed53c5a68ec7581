/*
 * Forwards reads and writes of the stored envelope to the database under one fixed key, returning
 * the database's own task without awaiting it.
 */
#include "core/config/config_cache.h"

#include "core/db/app_database.h"

namespace tavirelo::config {

DbConfigCache::DbConfigCache(db::AppDatabase* database) : database_(database) {}

QCoro::Task<std::optional<QString>> DbConfigCache::read() {
    return database_->getValue(QLatin1String(key));
}

QCoro::Task<> DbConfigCache::write(QString envelope) {
    return database_->setValue(QLatin1String(key), std::move(envelope));
}

}  // namespace tavirelo::config
