#include "core/db/database_location.h"

#include "core/storage/path_rules.h"
#include "core/db/database_exception.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace tavirelo::db {
namespace {

using storage::joinPath;

QStringList databaseSet(const QString& file) {
    QStringList set{file};
    for (const QString& suffix : kDatabaseSideSuffixes) set << file + suffix;
    return set;
}

// Copies over whatever lies at the target.
void copyReplacing(const QString& from, const QString& to) {
    if (QFileInfo::exists(to) && !QFile::remove(to)) {
        throw DatabaseException(QStringLiteral("Không xoá được tệp cũ %1").arg(to));
    }
    QFile source(from);
    if (!source.copy(to)) {
        throw DatabaseException(QStringLiteral("Không chép được %1 sang %2: %3").arg(from, to, source.errorString()));
    }
}

// Each file on its own: one that cannot be deleted does not keep the others.
void deleteSet(const QString& file) {
    for (const QString& path : databaseSet(file)) {
        if (QFileInfo::exists(path)) QFile::remove(path);
    }
}

// Renames the set to file + kSetAsideSuffix (+ side suffix), replacing an earlier set put aside.
void setAside(const QString& file) {
    deleteSet(file + kSetAsideSuffix);
    const QStringList from = databaseSet(file);
    const QStringList to = databaseSet(file + kSetAsideSuffix);
    for (qsizetype i = 0; i < from.size(); ++i) {
        if (QFileInfo::exists(from[i])) QFile::rename(from[i], to[i]);
    }
}

}  // namespace

bool migrateLegacyDatabase(const QString& olderFolder, const QString& newFolder) {
    if (storage::isSamePath(olderFolder, newFolder)) return false;
    const QString oldFile = joinPath(olderFolder, kDatabaseFileName);
    const QString newFile = joinPath(newFolder, kDatabaseFileName);
    if (!QFileInfo::exists(oldFile)) return false;
    if (QFileInfo::exists(newFile)) {
        // The copy in the new folder wins; the older one is kept aside rather than destroyed.
        setAside(oldFile);
        return false;
    }
    if (!QDir().mkpath(newFolder)) throw DatabaseException(QStringLiteral("Không tạo được thư mục %1").arg(newFolder));
    for (const QString& suffix : kDatabaseSideSuffixes) {
        if (QFileInfo::exists(oldFile + suffix)) {
            copyReplacing(oldFile + suffix, newFile + suffix);
        } else if (QFileInfo::exists(newFile + suffix) && !QFile::remove(newFile + suffix)) {
            throw DatabaseException(QStringLiteral("Không xoá được tệp cũ %1").arg(newFile + suffix));
        }
    }
    // Copied under another name first, so that an interrupted copy never looks like a database.
    const QString moving = newFile + QStringLiteral(".moving");
    copyReplacing(oldFile, moving);
    if (!QFile::rename(moving, newFile)) {
        throw DatabaseException(QStringLiteral("Không đổi tên được %1 thành %2").arg(moving, newFile));
    }
    deleteSet(oldFile);
    return true;
}

QString prepareDatabaseDirectory(const storage::StorageFolders& folders) {
    if (!folders.applicationSupport) {
        throw DatabaseException(QStringLiteral("Không tìm thấy thư mục dữ liệu của ứng dụng."));
    }
    const QString support = *folders.applicationSupport;
    const std::optional<QString>& documents = folders.documents;
    try {
        if (!QDir().mkpath(support)) {
            throw DatabaseException(QStringLiteral("Không tạo được thư mục %1").arg(support));
        }
        if (documents) migrateLegacyDatabase(*documents, support);
        return support;
    } catch (const DatabaseException&) {
        // Where the new folder is unusable, a database that still lies in the documents folder is used there.
        if (documents && QFileInfo::exists(joinPath(*documents, kDatabaseFileName))
            && !QFileInfo::exists(joinPath(support, kDatabaseFileName))) {
            return *documents;
        }
        return support;
    }
}

}  // namespace tavirelo::db
