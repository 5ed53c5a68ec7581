// Linux twin of the known folders, after the XDG base directories: local data lives in the state home
// (kept on this machine), roaming data in the data home.

#include "platform/known_folders.h"

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>

namespace tavirelo::platform {
namespace {

std::optional<std::wstring> nonEmpty(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    return QDir::cleanPath(path).toStdWString();
}

// Qt 6.4 has no name for the state home: $XDG_STATE_HOME, else ~/.local/state.
QString stateHome() {
    const QString configured = qEnvironmentVariable("XDG_STATE_HOME");
    if (QDir::isAbsolutePath(configured)) return configured;
    const QString home = QDir::homePath();
    return home.isEmpty() ? QString() : home + QStringLiteral("/.local/state");
}

}  // namespace

std::optional<std::wstring> knownFolderPath(KnownFolder folder) {
    switch (folder) {
    case KnownFolder::localAppData:
        return nonEmpty(stateHome());
    case KnownFolder::roamingAppData:
        return nonEmpty(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    case KnownFolder::documents:
        return nonEmpty(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    case KnownFolder::downloads:
        return nonEmpty(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    }
    return std::nullopt;
}

}  // namespace tavirelo::platform
