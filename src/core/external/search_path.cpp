/*
 * Looks a program up in the folders of PATH by the path rules of the platform passed in, not those
 * of the build. The environment and the file check come in as functions, so the lookup itself
 * touches neither; systemEnvironment and systemFileExists supply the real ones. findOnSearchPath
 * splits the variable, drops entries that are not absolute, joins the program's name on and
 * returns the first path the check accepts.
 */
#include "core/external/search_path.h"

#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

namespace tavirelo::external {

TargetPlatform currentPlatform() {
#ifdef Q_OS_WIN
    return TargetPlatform::windows;
#else
    return TargetPlatform::linuxDesktop;
#endif
}

EnvironmentReader systemEnvironment() {
    return [](const QString& name) { return qEnvironmentVariable(name.toUtf8().constData()); };
}

FileExists systemFileExists() {
    return [](const QString& path) {
        const QFileInfo info(path);
        return info.exists() && info.isFile();
    };
}

QString joinPath(TargetPlatform platform, const QString& folder, const QString& relative) {
    const QChar separator = platform == TargetPlatform::windows ? u'\\' : u'/';
    QString joined = folder;
    // A drive root already ends in the separator: "C:\" and "vlc.exe" give "C:\vlc.exe".
    if (!joined.endsWith(separator)) joined += separator;
    return joined + relative;
}

namespace {

bool isAbsoluteFolder(TargetPlatform platform, const QString& folder) {
    if (platform == TargetPlatform::linuxDesktop) return folder.startsWith(u'/');
    // "C:\..." or "\\server\share\...": a drive-relative "C:foo" or a rooted "\foo" depends on the current drive.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    return drive.match(folder).hasMatch() || folder.startsWith(QStringLiteral("\\\\"));
}

}  // namespace

std::optional<QString> findOnSearchPath(TargetPlatform platform, const QString& program,
                                        const EnvironmentReader& environment, const FileExists& exists) {
    const QChar listSeparator = platform == TargetPlatform::windows ? u';' : u':';
    for (QString folder : environment(QStringLiteral("PATH")).split(listSeparator, Qt::SkipEmptyParts)) {
        folder = folder.trimmed();
        // The size test keeps a lone quote, both first and last character, from counting as a
        // pair. Quotes go before the absolute test, which a leading quote would fail.
        if (platform == TargetPlatform::windows && folder.size() >= 2 && folder.startsWith(u'"') && folder.endsWith(u'"'))
            folder = folder.mid(1, folder.size() - 2);
        if (!isAbsoluteFolder(platform, folder)) continue;
        // No extension is added: on Windows "ffmpeg" does not ask for "ffmpeg.exe".
        const QString candidate = joinPath(platform, folder, program);
        if (exists(candidate)) return candidate;
    }
    return std::nullopt;
}

}  // namespace tavirelo::external
