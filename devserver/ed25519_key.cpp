/*
 * Loads or generates an Ed25519 key through OpenSSL and signs with it. A failed load or generation
 * gives a null key, to be tested with isNull() before signing. Copies share one OpenSSL key, freed
 * with the last of them.
 */
#include "ed25519_key.h"

#include <QtCore/QFile>

#include <openssl/evp.h>
#include <openssl/pem.h>

namespace tavirelo::devserver {

Ed25519Key Ed25519Key::fromPemFile(const QString& path) {
    Ed25519Key key;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return key;
    const QByteArray pem = file.readAll();
    // The BIO reads from the bytes of pem without copying them, so pem has to outlive it.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())), &BIO_free);
    EVP_PKEY* raw = PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr);
    // A key of another type, such as RSA, is freed and leaves the result null.
    if (raw && EVP_PKEY_get_id(raw) == EVP_PKEY_ED25519) {
        key.key_.reset(raw, &EVP_PKEY_free);
    } else {
        EVP_PKEY_free(raw);
    }
    return key;
}

Ed25519Key Ed25519Key::generate() {
    Ed25519Key key;
    if (EVP_PKEY* raw = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"))
        key.key_.reset(raw, &EVP_PKEY_free);
    return key;
}

QByteArray Ed25519Key::sign(const QByteArray& message) const {
    QByteArray signature(64, '\0');
    size_t length = size_t(signature.size());
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // No digest is named because Ed25519 does its own hashing, in one call over the whole message.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key_.get()) != 1 ||
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size())) != 1) {
        return {};
    }
    return signature;
}

}  // namespace tavirelo::devserver
