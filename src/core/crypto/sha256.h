#pragma once

// SHA-256 through OpenSSL, several times faster than Qt's own, so a download hashes as fast as it receives.
// One hash is fed from one thread at a time.
//
//     Sha256 hash;
//     hash.addData(bytes);
//     const QString hex = hash.hex();   // 64 lower-case hexadecimal digits; the hash is spent afterwards

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <memory>

struct evp_md_ctx_st;

namespace tavirelo::crypto {

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void addData(const char* data, qint64 size);
    void addData(const QByteArray& bytes) { addData(bytes.constData(), bytes.size()); }
    // The 32-byte digest; the hash is spent afterwards.
    QByteArray result();
    // The digest as 64 lower-case hexadecimal digits; the hash is spent afterwards.
    QString hex();

private:
    struct Free {
        void operator()(evp_md_ctx_st* context) const;
    };
    std::unique_ptr<evp_md_ctx_st, Free> context_;
};

}  // namespace tavirelo::crypto
