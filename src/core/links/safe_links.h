#pragma once

// The one way the module hands a web address or a local folder to another program. Only an https address
// without user information, on the default port (or the one an allowed entry names), whose host the caller
// allows, or an existing absolute local folder is ever opened. Every function answers yes or no and never
// throws, so a caller only shows its own message on a no.
//
//     const bool opened = co_await links::safeLaunchHttps(link, {QUrl(link).host()}, links::launchExternalApp);
//     if (!opened) showToast(u"Không mở được link."_s);

#include <QCoro/QCoroTask>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <functional>
#include <optional>

namespace tavirelo::links {

// Opens an address in another program and answers whether it did. It may fail by throwing; the functions
// below turn that into a no.
using UrlLauncher = std::function<QCoro::Task<bool>(QUrl)>;

// Whether `host` on `port` is allowed: an entry is a host, allowing it and its sub-domains (letter case
// ignored) on port 443, or "host:port" for a site served on another port, allowed on that port only.
bool isAllowedSite(const QString& host, int port, const QStringList& allowedSites);

// The address when the trimmed text parses strictly as an https address (scheme in any case) without user
// information on an allowed site: an allowed host with no port or port 443, or the port an entry names;
// nothing otherwise. Path, query and fragment are kept as they are.
std::optional<QUrl> parseSafeHttpsUrl(const std::optional<QString>& text, const QStringList& allowedHosts);

// Opens the address with `launcher` when parseSafeHttpsUrl accepts it; a refused address never reaches the
// launcher.
QCoro::Task<bool> safeLaunchHttps(QString text, QStringList allowedHosts, UrlLauncher launcher);

// The standard launcher: the program the system registers for the address (the web browser for https).
QCoro::Task<bool> launchExternalApp(QUrl url);

// Opens an existing absolute local folder in the system's file browser. Network shares ("\\server",
// "//server") and anything with a scheme are refused.
QCoro::Task<bool> openLocalFolder(QString path, UrlLauncher launcher = launchExternalApp);

}  // namespace tavirelo::links
