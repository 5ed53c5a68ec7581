#pragma once

#include "core/config/app_config.h"
#include "core/config/config_cache.h"
#include "core/config/config_verifier.h"
#include "core/network/http_failure.h"
#include "toolkit/async/errors.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QStringList>

#include <memory>
#include <optional>
#include <variant>

namespace tavirelo {
class Clock;
}
namespace tavirelo::network {
class HttpClient;
}

namespace tavirelo::config {

// The configuration the module runs with, once verified.
struct LoadedConfig {
    AppConfig config;
    bool operator==(const LoadedConfig&) const = default;
};

// One address that gave no configuration, and why.
struct ConfigAttempt {
    QString uri;
    std::variant<ConfigRejectedException, network::HttpFailure> error;

    // The address, ": ", the error's text form.
    QString toString() const;
};

// No address gave an acceptable configuration. The attempts are in the order tried; none when there was no
// address to try.
class ConfigUnavailableException : public Exception {
public:
    explicit ConfigUnavailableException(QList<ConfigAttempt> attempts);
    const QList<ConfigAttempt>& attempts() const { return attempts_; }

private:
    QList<ConfigAttempt> attempts_;
};

// Fetches the signed configuration from its addresses in order, verifies it and keeps the last good copy.
// Held through a shared pointer: a fetch keeps the repository alive until it ends.
class ConfigRepository : public std::enable_shared_from_this<ConfigRepository> {
public:
    static constexpr std::chrono::seconds rollbackFloorGrace{300};
    static constexpr std::chrono::days cachedMaxExpiredAge{30};

    ConfigRepository(std::shared_ptr<network::HttpClient> http, std::shared_ptr<ConfigCache> cache,
                     ConfigVerifier verifier, QString apiOrigin, QStringList bootstrapFallbackApiBases,
                     QStringList staticSources, const Clock& clock);

    // The first configuration that an address gives and that passes verification (not expired, not older
    // than the newest one known while that one is still valid); it is stored before it is returned.
    // Throws ConfigUnavailableException when every address failed.
    QCoro::Task<LoadedConfig> fetch(std::optional<AppConfig> current);

    // The stored configuration while it is at most 30 days past its expiry; nothing otherwise, and nothing
    // when the store cannot be read.
    QCoro::Task<std::optional<LoadedConfig>> readCached();

    // The addresses a fetch tries, in order and without repeats: the baseline's API base, the built-in
    // origin, the baseline's fallback bases, the bootstrap bases (each normalised, followed by
    // "/api/v1/config"), then the static sources as they stand.
    QStringList candidates(const std::optional<AppConfig>& baseline) const;

private:
    QCoro::Task<std::optional<AppConfig>> stored(ConfigVerifier::Options options);

    std::shared_ptr<network::HttpClient> http_;
    std::shared_ptr<ConfigCache> cache_;
    ConfigVerifier verifier_;
    QString apiOrigin_;
    QStringList bootstrapFallbackApiBases_;
    QStringList staticSources_;
    const Clock& clock_;
};

}  // namespace tavirelo::config
