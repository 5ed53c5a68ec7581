/*
 * Turns the download folder into text for display with native separators; an empty one gives
 * Downloads\TAVIRELO on Windows and Downloads/TAVIRELO elsewhere.
 */
#include "features/downloads/plain_folder.h"

#include "core/external/external_providers.h"

#include <QtCore/QDir>

namespace tavirelo::downloads {

QString plainFolderText(const QString& folder) {
    return QDir::toNativeSeparators(folder.isEmpty() ? QStringLiteral("Downloads/TAVIRELO") : folder);
}

QString plainFolderTextOf(ProviderScope& scope) {
    return plainFolderText(scope.read(external::plainDirectoryProvider)());
}

}  // namespace tavirelo::downloads
