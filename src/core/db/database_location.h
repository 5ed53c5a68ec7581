#pragma once

// Where the database file lies: the program's folder in the roaming application data. Older versions
// kept it in the documents folder; the first access of a run moves such a copy, with its side files.

#include "core/storage/storage_folders.h"

#include <QtCore/QString>

namespace tavirelo::db {

inline const QString kDatabaseFileName = QStringLiteral("tavirelo.sqlite");
// SQLite's side files, which belong to the database file and move with it.
inline const QStringList kDatabaseSideSuffixes = {QStringLiteral("-wal"), QStringLiteral("-shm"),
                                                  QStringLiteral("-journal")};
// What an older copy is renamed to when a newer one already exists.
inline const QString kSetAsideSuffix = QStringLiteral(".old");

// The folder to open the database in. Throws DatabaseException when there is no application-support
// folder; a failure to create it or to move an older copy only decides which folder is given.
QString prepareDatabaseDirectory(const storage::StorageFolders& folders);

// Moves the database set (file and side files) from the older folder into the new one. True when a
// database was moved. When the new folder already holds a database, the older set is renamed aside
// (kSetAsideSuffix) and false is given. Throws on file-system errors of the move itself.
bool migrateLegacyDatabase(const QString& olderFolder, const QString& newFolder);

}  // namespace tavirelo::db
