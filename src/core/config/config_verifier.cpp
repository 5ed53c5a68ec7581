/*
 * Checks an envelope in a fixed order: size and JSON shape, algorithm, key, encoding, signature,
 * and only then the payload and its dates. The order matters: the payload is not parsed as JSON
 * until its signature holds under a known key. Keys are prepared once in the constructor, and
 * verifying changes no state, so one verifier serves many envelopes.
 */
#include "core/config/config_verifier.h"

#include "core/config/base64url.h"
#include "core/config/json_text.h"

#include <QtCore/QStringDecoder>

#include <openssl/evp.h>

namespace tavirelo::config {
namespace {

constexpr qsizetype signatureLength = 64;
constexpr qsizetype publicKeyLength = 32;

// Being marked noreturn tells the compiler that code after a failed check is not reached, which is
// why the optionals below are dereferenced without a further test.
[[noreturn]] void reject(ConfigRejectReason reason, std::optional<QString> detail = std::nullopt) {
    throw ConfigRejectedException(reason, std::move(detail));
}

// One-shot Ed25519 check (no digest of our own: Ed25519 hashes internally). Any failure of the check
// itself counts as not valid.
bool ed25519Verifies(EVP_PKEY* key, const QByteArray& message, const QByteArray& signature) {
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key) != 1)
        return false;
    // OpenSSL returns 1 for a match, 0 for a mismatch and possibly a negative value for an error,
    // so the result is compared with 1 instead of being used as a truth value.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            static_cast<size_t>(signature.size()),
                            reinterpret_cast<const unsigned char*>(message.constData()),
                            static_cast<size_t>(message.size()))
        == 1;
}

// The decoded text is thrown away; only the error state counts, and it is known only after
// decoding. Stateless makes a sequence cut off at the end an error instead of input awaiting more
// bytes.
bool isStrictUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);
    return !decoder.hasError();
}

}  // namespace

// Unusable keys are dropped without an error, so an envelope naming one is later refused as
// unknownKey.
ConfigVerifier::ConfigVerifier(const QHash<QString, QByteArray>& keys) {
    for (auto it = keys.constBegin(); it != keys.constEnd(); ++it) {
        if (it.value().size() != publicKeyLength)
            continue;
        EVP_PKEY* key = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                                    reinterpret_cast<const unsigned char*>(it.value().constData()),
                                                    publicKeyLength);
        // Copies of the verifier share each key, and the last owner frees it through
        // EVP_PKEY_free.
        if (key)
            keys_.insert(it.key(), std::shared_ptr<EVP_PKEY>(key, &EVP_PKEY_free));
    }
}

AppConfig ConfigVerifier::verify(const QString& envelope, const QDateTime& now, const Options& options) const {
    if (envelope.size() > maxEnvelopeLength)
        reject(ConfigRejectReason::malformed, QStringLiteral("quá lớn"));
    const std::optional<QJsonValue> parsed = parseJson(envelope.toUtf8());
    if (!parsed)
        reject(ConfigRejectReason::malformed, QStringLiteral("không phải JSON"));
    if (!parsed->isObject())
        reject(ConfigRejectReason::malformed);
    const QJsonObject object = parsed->toObject();

    // A missing "alg" compares unequal too, so it is refused in the same way as a different
    // algorithm.
    if (object.value(QLatin1String("alg")) != QJsonValue(QStringLiteral("Ed25519")))
        reject(ConfigRejectReason::unsupportedAlg);
    const QJsonValue keyId = object.value(QLatin1String("keyId"));
    const auto key = keyId.isString() ? keys_.constFind(keyId.toString()) : keys_.constEnd();
    if (key == keys_.constEnd())
        reject(ConfigRejectReason::unknownKey);

    const QJsonValue payloadText = object.value(QLatin1String("payload"));
    const QJsonValue signatureText = object.value(QLatin1String("signature"));
    const std::optional<QByteArray> payload =
        payloadText.isString() ? decodeBase64Url(payloadText.toString()) : std::nullopt;
    const std::optional<QByteArray> signature =
        signatureText.isString() ? decodeBase64Url(signatureText.toString()) : std::nullopt;
    // A 64-byte signature is 86 characters of base64url without padding.
    if (!payload || !signature || signature->size() != signatureLength)
        reject(ConfigRejectReason::malformed, QStringLiteral("payload/signature"));

    if (!ed25519Verifies(key->get(), *payload, *signature))
        reject(ConfigRejectReason::badSignature);

    const std::optional<QJsonValue> payloadJson = isStrictUtf8(*payload) ? parseJson(*payload) : std::nullopt;
    if (!payloadJson)
        reject(ConfigRejectReason::badPayload, QStringLiteral("không phải JSON"));
    if (!payloadJson->isObject())
        reject(ConfigRejectReason::badPayload);
    AppConfig config = AppConfig::fromPayload(payloadJson->toObject());

    // With the default of zero an envelope is tolerated for five minutes past its expiry; with 30
    // days, for 30 days and five minutes. An empty maxExpiredAge skips the check.
    if (options.maxExpiredAge && config.isExpiredAt(now, *options.maxExpiredAge + clockSkew))
        reject(ConfigRejectReason::expired);
    // An equal issue time passes, so fetching the configuration already held succeeds.
    if (options.notIssuedBefore && config.issuedAt < *options.notIssuedBefore)
        reject(ConfigRejectReason::rolledBack);
    return config;
}

}  // namespace tavirelo::config
