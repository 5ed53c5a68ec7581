/*
 * Asks the system for the folders the program keeps its files in. Each of the three is looked up
 * on its own, so one the system cannot give stays empty while the others are still filled.
 */
#include "core/storage/storage_folders.h"

#include "core/storage/path_rules.h"
#include "platform/known_folders.h"

namespace tavirelo::storage {
namespace {

std::optional<QString> folderOf(platform::KnownFolder which) {
    const std::optional<std::wstring> path = platform::knownFolderPath(which);
    if (!path) return std::nullopt;
    return QString::fromStdWString(*path);
}

std::optional<QString> appFolderIn(platform::KnownFolder which) {
    const std::optional<QString> base = folderOf(which);
    // An unknown base must stay empty: a path joined onto nothing would no longer point into the
    // user's folders.
    if (!base) return std::nullopt;
    return joinPath(*base, QString::fromWCharArray(platform::kAppFolderName));
}

}  // namespace

StorageFolders hostStorageFolders() {
    return {appFolderIn(platform::KnownFolder::roamingAppData), appFolderIn(platform::KnownFolder::localAppData),
            folderOf(platform::KnownFolder::documents)};
}

}  // namespace tavirelo::storage
