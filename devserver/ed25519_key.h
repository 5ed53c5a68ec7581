// An Ed25519 private key (OpenSSL) that signs the configuration payloads.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <memory>

struct evp_pkey_st;

namespace tavirelo::devserver {

class Ed25519Key {
public:
    // The key of a PEM file (as openssl genpkey writes it); a null key when the file is unreadable.
    static Ed25519Key fromPemFile(const QString& path);
    // A new random key, for envelopes that must fail verification.
    static Ed25519Key generate();

    bool isNull() const { return !key_; }
    QByteArray sign(const QByteArray& message) const;  // 64 bytes

private:
    std::shared_ptr<evp_pkey_st> key_;
};

}  // namespace tavirelo::devserver
