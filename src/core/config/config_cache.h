#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <optional>

namespace tavirelo::db {
class AppDatabase;
}

namespace tavirelo::config {

// Where the last envelope that passed verification is kept, as the text received.
class ConfigCache {
public:
    virtual ~ConfigCache() = default;
    // The stored envelope, or nothing.
    virtual QCoro::Task<std::optional<QString>> read() = 0;
    // Replaces the stored envelope.
    virtual QCoro::Task<> write(QString envelope) = 0;
};

// The envelope in the local key-value database under "config.signed.v1". The database is not owned; it
// outlives the cache (both belong to the provider scope).
class DbConfigCache final : public ConfigCache {
public:
    static constexpr char key[] = "config.signed.v1";

    explicit DbConfigCache(db::AppDatabase* database);
    QCoro::Task<std::optional<QString>> read() override;
    QCoro::Task<> write(QString envelope) override;

private:
    db::AppDatabase* database_;
};

}  // namespace tavirelo::config
