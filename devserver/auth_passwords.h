// Passwords and security answers as the stand-in keeps them: PBKDF2-HMAC-SHA256 with a random salt for
// each secret, compared in constant time. The secret itself is never stored or printed.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace tavirelo::devserver {

struct SecretHash {
    static constexpr int kIterations = 50000;

    QByteArray salt;
    QByteArray hash;

    static SecretHash of(const QString& secret);
    bool matches(const QString& secret) const;
    bool isSet() const { return !hash.isEmpty(); }
};

// A security answer as compared: trimmed and in lower case, so "Mèo Mướp " matches "mèo mướp".
QString foldAnswer(const QString& answer);

}  // namespace tavirelo::devserver
