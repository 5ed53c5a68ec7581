#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tavirelo::config {

// What the build says about where the configuration comes from and who may sign it (the TAVIRELO_* build
// settings, read into typed values).
struct AppEnv {
    // The service's built-in https API origin, used when no configuration names another base.
    QString apiOrigin;
    // Further API bases to ask for the configuration.
    QStringList bootstrapFallbackApiBases;
    // Addresses of static copies of the signed configuration, tried after every API base.
    QStringList staticConfigUrls;
    // Key id to raw Ed25519 public key.
    QHash<QString, QByteArray> configKeys;

    static AppEnv fromBuildSettings();
    bool operator==(const AppEnv&) const = default;
};

// Comma-separated bases, each trimmed; only items beginning "https://" are kept, in order.
QStringList parseBootstrapFallbackApiBases(const QString& text);

// Comma-separated addresses, each trimmed; empty items dropped.
QStringList parseStaticConfigUrls(const QString& text);

// Comma-separated "keyId:base64urlPublicKey" entries; an entry without both parts, or whose key does not
// decode, is left out.
QHash<QString, QByteArray> parseConfigKeys(const QString& text);

}  // namespace tavirelo::config
