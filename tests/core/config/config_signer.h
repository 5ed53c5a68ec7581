/*
 * Builds configuration payloads, serialises them to compact JSON and wraps the bytes with their
 * signature in an envelope that a holder of keyTable() can check. One key pair, made in the
 * constructor, signs for the whole life of an object, so envelope and key table must come from the
 * same instance. The payload travels as base64url of the very bytes that were signed, so checking
 * it needs no second serialisation, which could order or space the members differently.
 */
#pragma once

// Signs configuration envelopes in tests with a fresh Ed25519 key made by OpenSSL.

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace tavirelo::test {

class ConfigSigner {
public:
    // key_ takes ownership only after all three steps succeeded. The checks stop at the first
    // failure, so a null context never reaches the key generation.
    explicit ConfigSigner(QString keyId = QStringLiteral("0123456789abcdef")) : keyId_(std::move(keyId)) {
        EVP_PKEY* key = nullptr;
        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
            EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), &EVP_PKEY_CTX_free);
        if (!context || EVP_PKEY_keygen_init(context.get()) != 1 || EVP_PKEY_keygen(context.get(), &key) != 1)
            throw std::runtime_error("Ed25519 key generation failed");
        key_.reset(key);
    }

    const QString& keyId() const { return keyId_; }

    QByteArray publicKey() const {
        QByteArray raw(32, '\0');
        size_t length = 32;
        EVP_PKEY_get_raw_public_key(key_.get(), reinterpret_cast<unsigned char*>(raw.data()), &length);
        return raw;
    }

    QHash<QString, QByteArray> keyTable() const { return {{keyId_, publicKey()}}; }

    QByteArray sign(const QByteArray& message) const {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        QByteArray signature(64, '\0');
        size_t length = 64;
        // Ed25519 does its own hashing, so the digest type stays null and the message goes in
        // whole, in one call. The signature has 64 bytes.
        if (EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key_.get()) != 1
            || EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                              reinterpret_cast<const unsigned char*>(message.constData()),
                              static_cast<size_t>(message.size()))
                != 1)
            throw std::runtime_error("Ed25519 signing failed");
        return signature;
    }

    // The envelope object around raw payload bytes, signed over exactly those bytes.
    QJsonObject envelopeObject(const QByteArray& payload) const {
        return {{QStringLiteral("alg"), QStringLiteral("Ed25519")},
                {QStringLiteral("keyId"), keyId_},
                {QStringLiteral("payload"), base64Url(payload)},
                {QStringLiteral("signature"), base64Url(sign(payload))}};
    }

    QString envelope(const QByteArray& payload) const { return text(envelopeObject(payload)); }
    QString envelope(const QJsonObject& payload) const {
        return envelope(QJsonDocument(payload).toJson(QJsonDocument::Compact));
    }

    // Without padding, a 64-byte signature becomes 86 characters instead of 88.
    static QString base64Url(const QByteArray& bytes) {
        return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    }
    static QString text(const QJsonObject& object) {
        return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    }

    // A valid payload issued an hour before `now` and expiring `lifetime` seconds after it.
    static QJsonObject payload(const QDateTime& now, qint64 lifetime = 86400) {
        // `now` should be in UTC: its text then ends in Z, while a local time is written without a
        // zone, which the configuration reader refuses.
        return {{QStringLiteral("v"), 1},
                {QStringLiteral("issuedAt"), now.addSecs(-3600).toString(Qt::ISODateWithMs)},
                {QStringLiteral("expiresAt"), now.addSecs(lifetime).toString(Qt::ISODateWithMs)},
                {QStringLiteral("apiBase"), QStringLiteral("https://api.example.vn")}};
    }

private:
    QString keyId_;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_{nullptr, &EVP_PKEY_free};
};

}  // namespace tavirelo::test
