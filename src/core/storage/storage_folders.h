#pragma once

// The program's own folders inside the user's known folders, where the local files lie.

#include <QtCore/QString>

#include <optional>

namespace tavirelo::storage {

struct StorageFolders {
    // The program's folder in the roaming application data: the database.
    std::optional<QString> applicationSupport;
    // The program's folder in the local application data: the secure store.
    std::optional<QString> applicationCache;
    // The user's documents folder itself: where older versions kept the database.
    std::optional<QString> documents;
};

// Asks the system; a folder it cannot give stays empty.
StorageFolders hostStorageFolders();

}  // namespace tavirelo::storage
