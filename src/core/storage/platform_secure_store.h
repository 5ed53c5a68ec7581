#pragma once

#include "core/storage/dpapi_json_file_map_storage.h"
#include "core/storage/secure_store.h"

namespace tavirelo::storage {

// The program's secure store: the protected file in the program's local folder, protected for the
// current user by the platform (DPAPI on Windows; on Linux sealed under a key from the user's keychain).
class PlatformSecureStore final : public SecureStore {
public:
    explicit PlatformSecureStore(TimerFactory& timers = SystemTimerFactory::instance());
    // Over another file or protector: for tests.
    explicit PlatformSecureStore(std::unique_ptr<DpapiJsonFileMapStorage> storage);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    std::unique_ptr<DpapiJsonFileMapStorage> storage_;
};

}  // namespace tavirelo::storage
