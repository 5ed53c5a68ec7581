/*
 * Turns a secret and a salt into a 32-byte hash through one shared derivation, so a stored hash
 * can only be checked by deriving again with its own salt and the same iteration count.
 */
#include "auth_passwords.h"

#include <QtCore/QRandomGenerator>

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace tavirelo::devserver {

namespace {

QByteArray derive(const QString& secret, const QByteArray& salt) {
    const QByteArray utf8 = secret.toUtf8();
    QByteArray hash(32, '\0');
    PKCS5_PBKDF2_HMAC(utf8.constData(), int(utf8.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                      int(salt.size()), SecretHash::kIterations, EVP_sha256(), int(hash.size()),
                      reinterpret_cast<unsigned char*>(hash.data()));
    return hash;
}

}  // namespace

SecretHash SecretHash::of(const QString& secret) {
    QByteArray salt(16, '\0');
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return {salt, derive(secret, salt)};
}

bool SecretHash::matches(const QString& secret) const {
    // An unset hash is empty, and comparing zero bytes would count as equal, so it is refused
    // before the comparison.
    if (!isSet())
        return false;
    const QByteArray candidate = derive(secret, salt);
    return CRYPTO_memcmp(candidate.constData(), hash.constData(), size_t(hash.size())) == 0;
}

QString foldAnswer(const QString& answer) {
    return answer.trimmed().toLower();
}

}  // namespace tavirelo::devserver
