/*
 * Builds the list of places downloads can go and finds the saved choice in it. Root folders become
 * locations by their position, the first usable one internal and the later ones cards, and
 * DeviceStorageLocator then fills in the free bytes of each through its StorageStat. The list is
 * built without touching the disk; only the measuring step is awaited.
 */
#include "core/offline/storage_locations.h"

#include "core/offline/record_helpers.h"
#include "core/storage/storage_folders.h"
#include "toolkit/async/errors.h"

#include <QtCore/QDir>

namespace tavirelo::offline {
namespace {

QString applicationSupportFolder() {
    const std::optional<QString> folder = storage::hostStorageFolders().applicationSupport;
    if (!folder) throw Exception(QStringLiteral("Không tìm thấy thư mục dữ liệu của ứng dụng."));
    return *folder;
}

}  // namespace

QString storageKindText(StorageKind kind) {
    return kind == StorageKind::internal ? QStringLiteral("StorageKind.internal") : QStringLiteral("StorageKind.sdCard");
}

QString StorageLocation::label() const {
    if (!freeBytes) return name;
    return name + QStringLiteral(" · còn ") + formatSize(*freeBytes);
}

QCoro::Task<StorageStatResult> FreeSpaceStat::stat(QString path) const {
    // The copy keeps the provider alive across the await, even if this object goes first.
    const std::shared_ptr<const FreeSpaceProvider> space = space_;
    co_return StorageStatResult{co_await space->freeBytes(path)};
}

QStringList defaultStorageRoots() { return {applicationSupportFolder()}; }

QCoro::Task<QList<StorageLocation>> DeviceStorageLocator::list() const {
    const std::shared_ptr<const StorageStat> stat = stat_;
    QList<StorageLocation> locations = locationsFromRoots(roots_());
    // Reached when the roots are none or all empty strings. The folder lookup throws when the host
    // has no such folder, and the whole listing then fails.
    if (locations.isEmpty()) locations = locationsFromRoots({applicationSupportFolder()});
    for (StorageLocation& location : locations) {
        // An unknown size stays empty and does not drop the location; its label is then the name
        // alone.
        const StorageStatResult measured = co_await stat->stat(location.path);
        location.freeBytes = measured.freeBytes;
    }
    co_return locations;
}

QList<StorageLocation> locationsFromRoots(const QStringList& roots) {
    QList<StorageLocation> locations;
    int cards = 0;
    for (const QString& root : roots) {
        if (root.isEmpty()) continue;
        StorageLocation location;
        // Decided by the locations kept so far, not by the index in roots, so after a skipped
        // empty root the next one becomes internal.
        if (locations.isEmpty()) {
            location.id = QStringLiteral("internal");
            location.kind = StorageKind::internal;
            location.name = QStringLiteral("Bộ nhớ trong");
        } else {
            ++cards;
            // The id is made from the root, so it stays the same when cards change order; the
            // numbered name does not. Roots C:/data, E:/ and F:/ are named "Bộ nhớ trong", "Thẻ
            // nhớ" and "Thẻ nhớ 2".
            location.id = QStringLiteral("sd:") + root;
            location.kind = StorageKind::sdCard;
            location.name = cards == 1 ? QStringLiteral("Thẻ nhớ") : QStringLiteral("Thẻ nhớ %1").arg(cards);
        }
        // Avoids a doubled separator: "E:/" gives "E:/offline".
        const bool endsInSeparator = root.endsWith(QLatin1Char('/')) || root.endsWith(QLatin1Char('\\'));
        location.path = root + (endsInSeparator ? QString() : QString(QDir::separator())) + QStringLiteral("offline");
        locations.append(location);
    }
    return locations;
}

std::optional<StorageLocation> pickLocation(const QList<StorageLocation>& locations,
                                            const std::optional<QString>& folder,
                                            const std::optional<QString>& storageId) {
    if (locations.isEmpty()) return std::nullopt;
    // Paths are compared as exact text, so another slash style or letter case is no match and the
    // id is tried next. As the first location is the last resort, a result does not prove that the
    // saved choice is still there.
    if (folder)
        for (const StorageLocation& location : locations)
            if (location.path == *folder) return location;
    if (storageId)
        for (const StorageLocation& location : locations)
            if (location.id == *storageId) return location;
    return locations.first();
}

}  // namespace tavirelo::offline
