/*
 * Finds a usable configuration by trying addresses one after another. A fetch first verifies the
 * stored copy and takes the later of it and the caller's current one as baseline; the baseline
 * adds addresses to try and may set the oldest issue time accepted. Each answer goes through the
 * verifier, and the first good one is written to the cache and returned. Failures are collected
 * per address and thrown together only when the list is used up. Reading the cache alone shares
 * the same verification but touches no network.
 */
#include "core/config/config_repository.h"

#include "core/config/https_urls.h"
#include "core/network/http_client.h"
#include "toolkit/async/clock.h"
#include "toolkit/diagnostics/startup_timing.h"

namespace tavirelo::config {
namespace {

QString attemptsText(const QList<ConfigAttempt>& attempts) {
    QStringList parts;
    for (const ConfigAttempt& attempt : attempts)
        parts.append(attempt.toString());
    return QStringLiteral("ConfigUnavailableException(") + parts.join(QStringLiteral("; ")) + QLatin1Char(')');
}

// The later of two configurations by issuedAt; the first on equal times.
std::optional<AppConfig> later(std::optional<AppConfig> first, std::optional<AppConfig> second) {
    // With no first configuration the second is returned as it is, which may also be empty.
    if (!first)
        return second;
    if (second && second->issuedAt > first->issuedAt)
        return second;
    return first;
}

}  // namespace

QString ConfigAttempt::toString() const {
    // Both kinds of failure give their text form as what().
    return uri + QStringLiteral(": ")
        + std::visit([](const std::exception& failure) { return QString::fromUtf8(failure.what()); }, error);
}

// The message is composed while `attempts` is still whole, because the base is initialised before
// the member that takes the list over.
ConfigUnavailableException::ConfigUnavailableException(QList<ConfigAttempt> attempts)
    : Exception(attemptsText(attempts)), attempts_(std::move(attempts)) {}

ConfigRepository::ConfigRepository(std::shared_ptr<network::HttpClient> http, std::shared_ptr<ConfigCache> cache,
                                   ConfigVerifier verifier, QString apiOrigin, QStringList bootstrapFallbackApiBases,
                                   QStringList staticSources, const Clock& clock)
    : http_(std::move(http)),
      cache_(std::move(cache)),
      verifier_(std::move(verifier)),
      apiOrigin_(std::move(apiOrigin)),
      bootstrapFallbackApiBases_(std::move(bootstrapFallbackApiBases)),
      staticSources_(std::move(staticSources)),
      clock_(clock) {}

QStringList ConfigRepository::candidates(const std::optional<AppConfig>& baseline) const {
    QStringList addresses;
    // Keeps the first occurrence, so an address named by several sources holds its earliest place
    // in the order.
    const auto add = [&addresses](const QString& address) {
        if (!addresses.contains(address))
            addresses.append(address);
    };
    // A base that does not normalise is skipped without an error. Normalising removes trailing
    // slashes, so a base path of "/v2/" gives "/v2/api/v1/config" with no double slash.
    const auto addBase = [&add](const QString& base) {
        if (const std::optional<QString> normalized = normalizeHttpsBase(base))
            add(*normalized + QStringLiteral("/api/v1/config"));
    };
    if (baseline && baseline->apiBase)
        addBase(*baseline->apiBase);
    addBase(apiOrigin_);
    if (baseline) {
        for (const QString& base : baseline->fallbackApiBases)
            addBase(base);
    }
    for (const QString& base : bootstrapFallbackApiBases_)
        addBase(base);
    for (const QString& source : staticSources_) {
        if (parseHttpsUrl(source))
            add(source);
    }
    return addresses;
}

QCoro::Task<std::optional<AppConfig>> ConfigRepository::stored(ConfigVerifier::Options options) {
    std::optional<QString> envelope;
    try {
        envelope = co_await cache_->read();
    } catch (const std::exception&) {
        co_return std::nullopt;  // an unreadable store counts as no stored copy
    }
    if (!envelope)
        co_return std::nullopt;
    // Only a refusal by the verifier counts as no stored copy; any other exception reaches the
    // caller.
    try {
        const diagnostics::StartupStep step("configuration verification");
        co_return verifier_.verify(*envelope, clock_.nowUtc(), options);
    } catch (const ConfigRejectedException&) {
        co_return std::nullopt;
    }
}

QCoro::Task<LoadedConfig> ConfigRepository::fetch(std::optional<AppConfig> current) {
    // Held in the coroutine frame so that the members stay alive across each suspension. It
    // requires that a shared pointer already owns the repository; otherwise shared_from_this
    // throws.
    const auto self = shared_from_this();
    // Named: GCC 12 destroys a braced temporary of a co_await twice.
    const ConfigVerifier::Options noExpiryCheck{.maxExpiredAge = std::nullopt};
    // An expired stored copy is still wanted here, since its addresses can lead to a newer
    // configuration. On equal issue times the stored copy is preferred to `current`.
    const std::optional<AppConfig> baseline = later(co_await stored(noExpiryCheck), current);
    std::optional<QDateTime> floor;
    // The floor blocks a return to an older configuration. Once the baseline is expired beyond the
    // 300 seconds of grace there is no floor, and an answer issued earlier than the baseline can
    // be accepted if it is itself unexpired.
    if (baseline && !baseline->isExpiredAt(clock_.nowUtc(), rollbackFloorGrace))
        floor = baseline->issuedAt;

    QList<ConfigAttempt> attempts;
    for (const QString& address : candidates(baseline)) {
        network::HttpRequest request;
        request.path = address;
        request.headers.set("Accept", "application/json");
        request.responseType = network::ResponseType::Bytes;
        // Reading stops as soon as the answer is longer than any envelope may be.
        request.maxTextLength = ConfigVerifier::maxEnvelopeLength;
        try {
            const network::HttpResponse response = co_await http_->send(std::move(request));
            const QString envelope = QString::fromUtf8(response.body);
            if (envelope.isEmpty())
                throw ConfigRejectedException(ConfigRejectReason::malformed, QStringLiteral("rỗng"));
            // Only the floor is named, so maxExpiredAge keeps its default of zero and an expired
            // answer is refused. The clock is read anew for each answer because earlier addresses
            // may have taken seconds to fail.
            LoadedConfig loaded{verifier_.verify(envelope, clock_.nowUtc(), {.notIssuedBefore = floor})};
            try {
                // Comes after verification, so a refused answer never replaces the stored copy.
                co_await cache_->write(envelope);
            } catch (const std::exception&) {
                // The configuration is good even when it cannot be kept for the next start.
            }
            co_return loaded;
        } catch (const ConfigRejectedException& rejection) {
            // Recording the failure and going on is what moves the loop to the next address.
            // Exception types other than these two end the fetch at once.
            attempts.append({address, rejection});
        } catch (const network::HttpFailure& failure) {
            // An answer cut off by the length limit is reported with the same reason and detail as
            // the verifier gives for an overlong envelope.
            if (failure.kind() == network::HttpFailure::Kind::TooLarge)
                attempts.append({address, ConfigRejectedException(ConfigRejectReason::malformed, QStringLiteral("quá lớn"))});
            else
                attempts.append({address, failure});
        }
    }
    throw ConfigUnavailableException(std::move(attempts));
}

QCoro::Task<std::optional<LoadedConfig>> ConfigRepository::readCached() {
    const auto self = shared_from_this();
    const diagnostics::StartupStep step("configuration read and verification");
    const ConfigVerifier::Options cacheAge{.maxExpiredAge = cachedMaxExpiredAge};
    // No rollback floor is set here, so only the signature, the content and the age decide.
    const std::optional<AppConfig> config = co_await stored(cacheAge);
    if (!config)
        co_return std::nullopt;
    co_return LoadedConfig{*config};
}

}  // namespace tavirelo::config
