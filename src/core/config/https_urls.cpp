/*
 * Screens addresses in two shared steps: trimming with a refusal of inner whitespace, then a
 * strict parse that demands https, a host and no user info. The public functions add their own
 * limits: bases build on parseHttpsUrl and also refuse a query, while external links may keep
 * query and fragment but are bound in length and port.
 */
#include "core/config/https_urls.h"

#include <algorithm>

namespace tavirelo::config {
namespace {

// Trimmed, non-empty and without whitespace inside.
std::optional<QString> trimmedWithoutWhitespace(const QString& text) {
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || std::any_of(trimmed.cbegin(), trimmed.cend(), [](QChar c) { return c.isSpace(); }))
        return std::nullopt;
    return trimmed;
}

// An https address with a host and no user info. QUrl lower-cases the scheme and the host.
std::optional<QUrl> parseHttpsWithHost(const QString& trimmed) {
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty() || !url.userInfo().isEmpty())
        return std::nullopt;
    return url;
}

}  // namespace

std::optional<QString> normalizeHttpsBase(const QString& text) {
    std::optional<QUrl> url = parseHttpsUrl(text);
    if (!url || url->hasQuery())
        return std::nullopt;
    // Port -1 means none in QUrl, so an explicit 443 disappears from the authority.
    if (url->port() == 443)
        url->setPort(-1);
    // A path of "/" becomes empty and "/a//" becomes "/a", so a caller can append a path that
    // starts with a slash.
    QString path = url->path(QUrl::FullyEncoded);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return QStringLiteral("https://") + url->authority(QUrl::FullyEncoded) + path;
}

std::optional<QUrl> parseHttpsUrl(const QString& text) {
    const std::optional<QString> trimmed = trimmedWithoutWhitespace(text);
    if (!trimmed)
        return std::nullopt;
    std::optional<QUrl> url = parseHttpsWithHost(*trimmed);
    if (!url || url->hasFragment())
        return std::nullopt;
    return url;
}

std::optional<QString> cleanExternalHttpsUrl(const QJsonValue& value) {
    if (!value.isString())
        return std::nullopt;
    const std::optional<QString> trimmed = trimmedWithoutWhitespace(value.toString());
    // The limit applies to the trimmed text, before percent-encoding can lengthen it.
    if (!trimmed || trimmed->size() > 500)
        return std::nullopt;
    std::optional<QUrl> url = parseHttpsWithHost(*trimmed);
    if (!url || (url->port() != -1 && url->port() != 443))
        return std::nullopt;
    url->setPort(-1);
    return url->toString(QUrl::FullyEncoded);
}

}  // namespace tavirelo::config
