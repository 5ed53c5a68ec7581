/*
 * Reads the build's text settings into an AppEnv. The list settings are split by trimmedItems, and
 * each parse function then applies its own filter. Items that do not fit are dropped without an
 * error, so a mistyped entry shows only as a missing one.
 */
#include "core/config/app_env.h"

#include "core/config/base64url.h"
#include "core/env/build_settings.h"

namespace tavirelo::config {
namespace {

// Empty items are kept: "a, ,b" gives three items and an empty text gives one, so each caller has
// to filter them.
QStringList trimmedItems(const QString& text) {
    QStringList items;
    for (const QString& item : text.split(QLatin1Char(',')))
        items.append(item.trimmed());
    return items;
}

}  // namespace

AppEnv AppEnv::fromBuildSettings() {
    namespace settings = env::build_settings;
    return {QString::fromUtf8(settings::apiOrigin).trimmed(),
            parseBootstrapFallbackApiBases(QString::fromUtf8(settings::bootstrapFallbackApiBases)),
            parseStaticConfigUrls(QString::fromUtf8(settings::staticConfigUrls)),
            parseConfigKeys(QString::fromUtf8(settings::configKeys))};
}

QStringList parseBootstrapFallbackApiBases(const QString& text) {
    QStringList bases = trimmedItems(text);
    bases.removeIf([](const QString& base) { return !base.startsWith(QLatin1String("https://")); });
    return bases;
}

QStringList parseStaticConfigUrls(const QString& text) {
    QStringList urls = trimmedItems(text);
    urls.removeAll(QString());
    return urls;
}

QHash<QString, QByteArray> parseConfigKeys(const QString& text) {
    QHash<QString, QByteArray> keys;
    for (const QString& entry : trimmedItems(text)) {
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        // Covers both a missing colon (-1) and an empty id (0).
        if (colon <= 0)
            continue;
        // For a repeated id, the last entry that decodes wins, since insert replaces the earlier
        // key.
        if (const std::optional<QByteArray> key = decodeBase64Url(entry.mid(colon + 1).trimmed()))
            keys.insert(entry.left(colon).trimmed(), *key);
    }
    return keys;
}

}  // namespace tavirelo::config
