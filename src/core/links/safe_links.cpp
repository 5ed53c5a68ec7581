/*
 * Checks an address or a folder path and only then passes it, as a QUrl, to the launcher.
 * safeLaunchHttps hands on the very URL that parseSafeHttpsUrl parsed and checked, so the launcher
 * does not get the raw text. launchSafely turns a missing or throwing launcher into false.
 * launchExternalApp checks nothing itself: an address given to it directly goes to the system as
 * it is.
 */
#include "core/links/safe_links.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QDesktopServices>

namespace tavirelo::links {

namespace {

constexpr int kHttpsPort = 443;

// The launcher's answer; a launcher that throws counts as a no.
QCoro::Task<bool> launchSafely(const UrlLauncher& launcher, QUrl url) {
    if (!launcher) co_return false;
    try {
        // Awaited inside the try, so that a failure while the launcher's task runs is caught too.
        co_return co_await launcher(std::move(url));
    } catch (...) {
        co_return false;
    }
}

}  // namespace

bool isAllowedSite(const QString& host, int port, const QStringList& allowedSites) {
    const QString lowered = host.toLower();
    if (lowered.isEmpty()) return false;
    for (const QString& entry : allowedSites) {
        // "host" or "host:port", read as an https authority.
        const QUrl site(QStringLiteral("https://") + entry.trimmed(), QUrl::StrictMode);
        const QString allowed = site.host().toLower();
        // An entry without a port counts as 443; "example.com:8443" matches 8443 only. An unusable
        // entry is skipped and the others still count.
        if (!site.isValid() || allowed.isEmpty() || !site.userInfo().isEmpty() || site.port(kHttpsPort) != port) continue;
        if (lowered == allowed || lowered.endsWith(QLatin1Char('.') + allowed)) return true;
    }
    return false;
}

std::optional<QUrl> parseSafeHttpsUrl(const std::optional<QString>& text, const QStringList& allowedHosts) {
    if (!text) return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    // Strict mode rejects malformed text that the default mode would try to repair.
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    if (url.scheme().toLower() != QLatin1String("https")) return std::nullopt;
    // "https://@host" has an empty but present user information: refused too.
    if (!url.userInfo().isEmpty() || url.authority(QUrl::FullyEncoded).contains(QLatin1Char('@')))
        return std::nullopt;
    if (!isAllowedSite(url.host(), url.port(kHttpsPort), allowedHosts)) return std::nullopt;
    return url;
}

QCoro::Task<bool> safeLaunchHttps(QString text, QStringList allowedHosts, UrlLauncher launcher) {
    const std::optional<QUrl> url = parseSafeHttpsUrl(text, allowedHosts);
    if (!url) co_return false;
    co_return co_await launchSafely(launcher, *url);
}

QCoro::Task<bool> launchExternalApp(QUrl url) {
    const bool opened = QDesktopServices::openUrl(url);
    // Only the scheme is logged, since the rest of an address may hold private data.
    if (!opened) qWarning().noquote() << "links: hệ thống không mở được" << url.scheme() + QStringLiteral(":…");
    co_return opened;
}

QCoro::Task<bool> openLocalFolder(QString path, UrlLauncher launcher) {
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty()) co_return false;
    // Comes before isDir, because asking whether a share is a folder could already contact its
    // server.
    if (trimmed.startsWith(QLatin1String("\\\\")) || trimmed.startsWith(QLatin1String("//")) ||
        trimmed.contains(QLatin1String("://")))
        co_return false;
    const QFileInfo folder(trimmed);
    // isDir is false for a missing path and for a file, so a document or program is not opened
    // through here.
    if (!folder.isAbsolute() || !folder.isDir()) co_return false;
    QString local = QDir::fromNativeSeparators(folder.absoluteFilePath());
    if (!local.endsWith(QLatin1Char('/'))) local += QLatin1Char('/');
    co_return co_await launchSafely(launcher, QUrl::fromLocalFile(local));
}

}  // namespace tavirelo::links
