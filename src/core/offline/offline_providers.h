#pragma once

// What start-up and the settings use of the download engine: the free-space source consulted before
// downloads and the sizes of the download records (given by the engine, download_engine.h).

#include "toolkit/scope/provider.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

namespace tavirelo::offline {

// The bytes of a folder's volume: what the user may still write, and the whole volume.
struct DiskSpace {
    qint64 free = 0;
    qint64 total = 0;

    bool operator==(const DiskSpace&) const = default;
    // "DiskSpace(free: 10, total: 20)".
    QString toString() const;
};
size_t qHash(const DiskSpace& space, size_t seed = 0);

// The volume space of a path; none when it cannot be had. Never fails.
class DiskSpaceSource {
public:
    virtual ~DiskSpaceSource() = default;
    virtual QCoro::Task<std::optional<DiskSpace>> query(QString path) const = 0;
};

// queryDiskSpaceSync on a short-lived worker thread of its own.
class WindowsDiskSpace final : public DiskSpaceSource {
public:
    QCoro::Task<std::optional<DiskSpace>> query(QString path) const override;
};

// How many bytes a download to `path` may use; none when that is not known. Never fails.
// What a download leaves free on its volume beside what it still needs: 1 GiB.
inline constexpr qint64 kFreeSpaceReserve = qint64(1) << 30;

class FreeSpaceProvider {
public:
    virtual ~FreeSpaceProvider() = default;
    virtual QCoro::Task<std::optional<qint64>> freeBytes(QString path) const = 0;
};

class UnknownFreeSpace final : public FreeSpaceProvider {
public:
    QCoro::Task<std::optional<qint64>> freeBytes(QString) const override { co_return std::nullopt; }
};

// The free bytes the source reports for the path.
class WindowsFreeSpace final : public FreeSpaceProvider {
public:
    explicit WindowsFreeSpace(std::shared_ptr<const DiskSpaceSource> source) : source_(std::move(source)) {}
    QCoro::Task<std::optional<qint64>> freeBytes(QString path) const override;

private:
    std::shared_ptr<const DiskSpaceSource> source_;
};

// The drive of a path: "D:" for a drive letter (either case), "\\server\share" for a network path written
// with either slash; none for anything else.
std::optional<QString> driveOf(const QString& path);
// Whether a folder exists, asked of the system; may block on a drive that does not answer.
bool folderExists(const QString& folder);
// The path itself or its nearest parent that `isFolder` says is a folder, asking at most `steps` times; none
// without one.
std::optional<QString> existingAncestor(const QString& path, int steps = 64,
                                        const std::function<bool(const QString&)>& isFolder = folderExists);
// The folder with a trailing separator, as the volume query wants it.
QString diskQueryPath(const QString& folder);
// The volume space at the nearest existing folder of the path; none when there is none or the system refuses.
// Blocks.
std::optional<DiskSpace> queryDiskSpaceSync(const QString& path);

inline const auto windowsDiskSpaceProvider = Provider<std::shared_ptr<const DiskSpaceSource>>(
    "windowsDiskSpaceProvider", [](Ref&) -> std::shared_ptr<const DiskSpaceSource> {
        return std::make_shared<WindowsDiskSpace>();
    });

// Free space is never known unless the entry routine binds the system's volumes.
inline const auto freeSpaceProvider = Provider<std::shared_ptr<const FreeSpaceProvider>>(
    "freeSpaceProvider", [](Ref&) -> std::shared_ptr<const FreeSpaceProvider> {
        return std::make_shared<UnknownFreeSpace>();
    });

// What the storage figures read of one download record.
struct DownloadRecordSize {
    bool completed = false;
    qint64 sizeBytes = 0;        // the whole file
    qint64 downloadedBytes = 0;  // received so far
    QString folder;              // the folder the record's files go to
};

// The download records in queue order, unreadable ones skipped.
class DownloadRecords {
public:
    virtual ~DownloadRecords() = default;
    virtual QCoro::Task<QList<DownloadRecordSize>> all() const = 0;
};

}  // namespace tavirelo::offline
