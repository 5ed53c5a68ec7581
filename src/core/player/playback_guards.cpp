/*
 * Decides by text whether an address may be played, and by text and then the file system whether a
 * subtitle file is one the app wrote. The address check looks at the raw text first and then at
 * the parsed URL, because parsing can hide what was written. The subtitle check tests the shape of
 * the path before it touches the disk. The functions keep no state between calls apart from their
 * compiled patterns.
 */
#include "core/player/playback_guards.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>

#include <algorithm>

namespace tavirelo::player {

namespace {

bool isControl(QChar ch) {
    return ch.unicode() < 32 || ch.unicode() == 127;
}

bool hasControl(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), isControl);
}

// The authority exactly as written, so that QUrl's host normalisation ("127.1") cannot stand in for it.
QStringView writtenAuthority(const QString& text) {
    const qsizetype start = text.indexOf(QLatin1String("://"));
    if (start < 0)
        return {};
    QStringView rest = QStringView(text).mid(start + 3);
    const qsizetype end = rest.indexOf(QRegularExpression(QStringLiteral("[/?#]")));
    return end < 0 ? rest : rest.left(end);
}

}  // namespace

bool isAllowedPlaybackUrl(const QString& text) {
    if (text.isEmpty())
        return false;
    if (std::any_of(text.cbegin(), text.cend(),
                    [](QChar ch) { return ch.isSpace() || ch == QLatin1Char('\\') || isControl(ch); }))
        return false;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return false;
    if (!url.userInfo().isEmpty() || writtenAuthority(text).contains(QLatin1Char('@')))
        return false;
    if (url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https")
        return true;
    if (scheme != u"http")
        return false;
    // port() is -1 when the address names none, so the range test below refuses it.
    const int port = url.port();
    return writtenAuthority(text).startsWith(QLatin1String("127.0.0.1:")) && url.host() == u"127.0.0.1" &&
           port >= 1 && port <= 65535 && port != 80 && url.path().startsWith(QLatin1Char('/'));
}

QString mediaProtocolWhitelist(const QString& firstUrl, const QString& secureProtocols) {
    const bool plainHttp = QUrl(firstUrl).scheme().compare(u"http", Qt::CaseInsensitive) == 0;
    return QStringLiteral("protocol_whitelist=[") + (plainHttp ? QStringLiteral("http,") : QString()) +
           secureProtocols + QLatin1Char(']');
}

QString appSubtitleFolder() {
    return QDir::tempPath() + QStringLiteral("/tavirelo-sub");
}

bool hasAppSubtitleFileShape(const QString& path) {
    if (path.isEmpty() || hasControl(path))
        return false;
    // A drive path with a forward slash is refused, since the split below uses one separator only.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:\\\\"));
    const bool drivePath = drive.match(path).hasMatch() && !path.contains(QLatin1Char('/'));
    const bool rootPath = path.startsWith(QLatin1Char('/')) && !path.startsWith(QLatin1String("//"));
    if (!drivePath && !rootPath)
        return false;
    const QStringList parts = path.split(drivePath ? QLatin1Char('\\') : QLatin1Char('/'));
    if (std::any_of(parts.cbegin(), parts.cend(), [](const QString& part) { return part == u"." || part == u".."; }))
        return false;
    // `$` also matches before a final line break; hasControl has already refused such a path.
    static const QRegularExpression name(QStringLiteral("^sub-[0-9]+-[0-9]+\\.ass$"));
    // "/tavirelo-sub/sub-1-2.ass" splits into an empty part, the folder and the name, so three
    // parts are the least that can pass.
    return parts.size() > 2 && parts[parts.size() - 2] == u"tavirelo-sub" && name.match(parts.last()).hasMatch();
}

bool isAppSubtitleFile(const QString& path, const QStringList& appFolders) {
    if (!hasAppSubtitleFileShape(path))
        return false;
    // canonicalPath() is empty for a folder that does not exist. Without the test for empty, it
    // would equal an app folder that is missing too.
    const QString folder = QFileInfo(path).dir().canonicalPath();
    return !folder.isEmpty() && std::any_of(appFolders.cbegin(), appFolders.cend(), [&](const QString& appFolder) {
        return QFileInfo(appFolder).canonicalFilePath() == folder;
    });
}

}  // namespace tavirelo::player
