/*
 * Wraps an OpenSSL digest context: the constructor prepares it for SHA-256, addData feeds it, and
 * result finalises it, so data must come first.
 */
#include "core/crypto/sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace tavirelo::crypto {

void Sha256::Free::operator()(evp_md_ctx_st* context) const { EVP_MD_CTX_free(context); }

Sha256::Sha256() : context_(EVP_MD_CTX_new()) {
    if (!context_ || EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 unavailable");
}

Sha256::~Sha256() = default;

void Sha256::addData(const char* data, qint64 size) {
    // Sizes of zero or less are ignored, which keeps a negative one from becoming huge in the
    // unsigned cast.
    if (size > 0) EVP_DigestUpdate(context_.get(), data, std::size_t(size));
}

QByteArray Sha256::result() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_DigestFinal_ex(context_.get(), digest, &size);
    return QByteArray(reinterpret_cast<const char*>(digest), int(size));
}

QString Sha256::hex() { return QString::fromLatin1(result().toHex()); }

}  // namespace tavirelo::crypto
