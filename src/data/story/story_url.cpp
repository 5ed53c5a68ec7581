#include "data/story/story_url.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <QtNetwork/QHostAddress>

namespace tavirelo {

namespace {

bool isLoopbackHost(const QString& host) {
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

// An address the media player may open: https to any host, or http to this machine. Read tolerantly:
// file names with Vietnamese letters or blanks are the service's to send.
bool isPlayable(const QString& address) {
    const QUrl url(address);
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme();
    return scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopbackHost(url.host()));
}

QString joined(const QString& base, const QString& url) {
    static const QRegularExpression absolute(QStringLiteral("^https?://"), QRegularExpression::CaseInsensitiveOption);
    if (absolute.match(url).hasMatch()) return url;
    const QString root = base.endsWith(QLatin1Char('/')) ? base.chopped(1) : base;
    if (url.startsWith(QLatin1String("/api/"))) return root + url;
    if (url.startsWith(QLatin1Char('/'))) return root + QLatin1String("/api/v1") + url;
    return root + QLatin1String("/api/v1/") + url;
}

}  // namespace

QString resolveStoryUrl(const QString& base, const QString& url) {
    const QString trimmed = url.trimmed();
    if (trimmed.isEmpty()) return {};
    const QString address = joined(base, trimmed);
    return isPlayable(address) ? address : QString();
}

}  // namespace tavirelo
