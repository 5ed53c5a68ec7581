#include "features/settings/image_cache_service.h"

#include "toolkit/async/errors.h"
#include "toolkit/async/worker_thread.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace tavirelo::settings {
namespace {

bool isLink(const QFileInfo& entry) { return entry.isSymLink() || entry.isJunction(); }

// The folder itself when it is a real folder; a link in its place is not entered either.
bool isRealFolder(const QString& folder) {
    const QFileInfo info(folder);
    return info.isDir() && !isLink(info);
}

QFileInfoList entriesOf(const QString& folder) {
    const QDir dir(folder);
    if (!dir.isReadable()) throw Exception(QStringLiteral("Không đọc được thư mục bộ nhớ đệm ảnh."));
    return dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

qint64 bytesUnder(const QString& folder) {
    qint64 total = 0;
    for (const QFileInfo& entry : entriesOf(folder)) {
        if (isLink(entry)) continue;
        if (entry.isDir()) {
            total += bytesUnder(entry.filePath());
        } else if (entry.isFile()) {
            total += entry.size();
        }
    }
    return total;
}

// Deletes one entry of the folder and, for a real folder, what it holds; what cannot go stays.
void removeEntry(const QFileInfo& entry) {
    const QString path = entry.filePath();
    if (isLink(entry)) {
        // The link, never its target: a folder link or junction on Windows goes as a directory entry.
        if (!QFile::remove(path)) QDir().rmdir(path);
        return;
    }
    if (!entry.isDir()) {
        QFile::remove(path);
        return;
    }
    try {
        for (const QFileInfo& inner : entriesOf(path)) removeEntry(inner);
    } catch (const Exception&) {
        return;  // a folder that cannot be listed stays as it is
    }
    QDir().rmdir(path);
}

}  // namespace

DiskImageCacheService::DiskImageCacheService(QString folder, std::function<void()> purgeMemory)
    : folder_(std::move(folder)), purgeMemory_(std::move(purgeMemory)) {}

QCoro::Task<qint64> DiskImageCacheService::sizeBytes() const {
    const QString folder = folder_;
    QCoro::Task<qint64> measuring = runOnWorkerThread<qint64>([folder]() -> qint64 {
        return isRealFolder(folder) ? bytesUnder(folder) : 0;
    });
    co_return co_await std::move(measuring);
}

QCoro::Task<> DiskImageCacheService::clear() const {
    const QString folder = folder_;
    const std::function<void()> purgeMemory = purgeMemory_;
    QCoro::Task<> removing = runOnWorkerThread<void>([folder] {
        if (!isRealFolder(folder)) return;
        for (const QFileInfo& entry : entriesOf(folder)) removeEntry(entry);
    });
    co_await std::move(removing);
    purgeMemory();
}

}  // namespace tavirelo::settings
