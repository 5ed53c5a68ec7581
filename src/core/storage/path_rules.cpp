#include "core/storage/path_rules.h"

#include <QtCore/QDir>

namespace tavirelo::storage {
namespace {

bool isSeparator(QChar c, PathStyle style) {
    return c == QLatin1Char('/') || (style == PathStyle::windows && c == QLatin1Char('\\'));
}

// "C:\x", "C:/x", "\\server\share", "\x": everything that does not hang off the current folder.
bool isAbsolute(const QString& path, PathStyle style) {
    if (path.isEmpty()) return false;
    if (isSeparator(path.front(), style)) return true;
    return style == PathStyle::windows && path.size() >= 3 && path[0].isLetter() && path[1] == QLatin1Char(':')
        && isSeparator(path[2], style);
}

}  // namespace

QString joinPath(const QString& folder, const QString& name, PathStyle style) {
    if (!folder.isEmpty() && isSeparator(folder.back(), style)) return folder + name;
    return folder + (style == PathStyle::windows ? QLatin1Char('\\') : QLatin1Char('/')) + name;
}

QString comparablePath(const QString& path, PathStyle style) {
    QString result = isAbsolute(path, style) ? path : joinPath(QDir::currentPath(), path, style);
    if (style == PathStyle::windows) result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // "." and ".." too: a folder reached through ".." is still the same folder, and calling it another
    // would make the database move onto itself.
    result = QDir::cleanPath(result);
    while (result.size() > 1 && result.endsWith(QLatin1Char('/'))) result.chop(1);
    return style == PathStyle::windows ? result.toLower() : result;
}

bool isSamePath(const QString& a, const QString& b, PathStyle style) {
    return comparablePath(a, style) == comparablePath(b, style);
}

}  // namespace tavirelo::storage
