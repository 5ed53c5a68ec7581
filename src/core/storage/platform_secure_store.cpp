/*
 * Passes each secure store call on to the one file storage it owns, which does the locking,
 * loading and saving.
 */
#include "core/storage/platform_secure_store.h"

namespace tavirelo::storage {

// No folder is looked up here: hostPaths() returns a function, which the storage calls while an
// operation runs.
PlatformSecureStore::PlatformSecureStore(TimerFactory& timers)
    : storage_(std::make_unique<DpapiJsonFileMapStorage>(DpapiJsonFileMapStorage::hostPaths(),
                                                         platform::createUserDataProtector(), timers)) {}

PlatformSecureStore::PlatformSecureStore(std::unique_ptr<DpapiJsonFileMapStorage> storage)
    : storage_(std::move(storage)) {}

QCoro::Task<std::optional<QString>> PlatformSecureStore::read(QString key) {
    return storage_->read(std::move(key));
}

QCoro::Task<> PlatformSecureStore::write(QString key, QString value) {
    return storage_->write(std::move(key), std::move(value));
}

QCoro::Task<> PlatformSecureStore::remove(QString key) {
    return storage_->remove(std::move(key));
}

}  // namespace tavirelo::storage
