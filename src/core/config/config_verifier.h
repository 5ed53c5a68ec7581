#pragma once

#include "core/config/app_config.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QString>

#include <openssl/types.h>

#include <chrono>
#include <memory>
#include <optional>

namespace tavirelo::config {

// Proves a signed configuration envelope genuine and fresh and reads its payload.
//
// The envelope is a JSON object of at most 65,536 UTF-16 code units: "alg" ("Ed25519"), "keyId", "payload"
// (base64url of UTF-8 JSON) and "signature" (base64url of the 64-byte Ed25519 signature over the payload
// bytes exactly as sent). Every refusal is a ConfigRejectedException; the first failing check decides.
class ConfigVerifier {
public:
    struct Options {
        // How long after expiresAt (plus a fixed five minutes of clock skew) the configuration still counts;
        // nothing turns the expiry check off.
        std::optional<std::chrono::milliseconds> maxExpiredAge = std::chrono::milliseconds(0);
        // A configuration issued strictly before this time was rolled back.
        std::optional<QDateTime> notIssuedBefore;
    };

    static constexpr qsizetype maxEnvelopeLength = 65536;
    static constexpr std::chrono::minutes clockSkew{5};

    // Key id to raw Ed25519 public key; entries whose key is not exactly 32 bytes are left out.
    explicit ConfigVerifier(const QHash<QString, QByteArray>& keys);

    AppConfig verify(const QString& envelope, const QDateTime& now, const Options& options) const;
    AppConfig verify(const QString& envelope, const QDateTime& now) const { return verify(envelope, now, Options()); }

    qsizetype keyCount() const { return keys_.size(); }

private:
    QHash<QString, std::shared_ptr<EVP_PKEY>> keys_;
};

}  // namespace tavirelo::config
