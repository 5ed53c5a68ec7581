#include "core/offline/offline_providers.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStorageInfo>

namespace tavirelo::offline {

std::optional<DiskSpace> WindowsDiskSpace::query(const QString& folder) const {
    const QStorageInfo volume(folder);
    if (!volume.isValid() || !volume.isReady()) return std::nullopt;
    return DiskSpace{volume.bytesAvailable(), volume.bytesTotal()};
}

std::optional<qint64> WindowsFreeSpace::freeBytes(const QString& path) const {
    // A download's folder may not exist yet: ask for the nearest folder above it that does.
    QFileInfo folder(path);
    while (!folder.exists()) {
        const QString parent = folder.absolutePath();
        if (parent == folder.absoluteFilePath()) return std::nullopt;
        folder = QFileInfo(parent);
    }
    const std::optional<DiskSpace> space = source_->query(folder.absoluteFilePath());
    if (!space) return std::nullopt;
    return space->freeBytes;
}

}  // namespace tavirelo::offline
