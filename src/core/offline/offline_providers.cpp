/*
 * Measures how much room is left on the volume a path lies on, even when the path itself does not
 * exist yet. A query moves to a worker thread, climbs to the nearest folder that exists and asks
 * the platform about that folder's volume; WindowsFreeSpace then passes on the free bytes alone.
 * On this route a failure turns into an empty optional, so callers deal with "unknown" and not
 * with errors.
 */
#include "core/offline/offline_providers.h"

#include "platform/disk_space.h"
#include "toolkit/async/worker_thread.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

#include <filesystem>

namespace tavirelo::offline {
namespace {


}  // namespace

QString DiskSpace::toString() const {
    return QStringLiteral("DiskSpace(free: %1, total: %2)").arg(free).arg(total);
}

size_t qHash(const DiskSpace& space, size_t seed) { return qHashMulti(seed, space.free, space.total); }

QCoro::Task<std::optional<DiskSpace>> WindowsDiskSpace::query(QString path) const {
    try {
        // The path is captured by value because the closure runs on another thread.
        std::function<std::optional<DiskSpace>()> measure = [path] { return queryDiskSpaceSync(path); };
        QCoro::Task<std::optional<DiskSpace>> measured = runOnWorkerThread<std::optional<DiskSpace>>(std::move(measure));
        // Awaited inside the try block, so that an exception from the worker arrives here and
        // becomes none.
        co_return co_await std::move(measured);
    } catch (...) {
        co_return std::nullopt;  // free space is best effort
    }
}

QCoro::Task<std::optional<qint64>> WindowsFreeSpace::freeBytes(QString path) const {
    // The local copy keeps the source alive while this coroutine is suspended, even if the
    // provider object goes meanwhile.
    const std::shared_ptr<const DiskSpaceSource> source = source_;
    const std::optional<DiskSpace> space = co_await source->query(path);
    if (!space) co_return std::nullopt;
    co_return space->free;
}

std::optional<QString> driveOf(const QString& path) {
    static const QRegularExpression letter(QStringLiteral("^([A-Za-z]):"));
    static const QRegularExpression share(QStringLiteral(R"(^[\\/]{2}([^\\/]+)[\\/]+([^\\/]+))"));
    // The letter is upper-cased, so "d:\films" and "D:/films" both give "D:". For a share,
    // "//nas/media/x" gives "\\nas\media", with the case of both names kept.
    if (const QRegularExpressionMatch match = letter.match(path); match.hasMatch())
        return match.captured(1).toUpper() + QLatin1Char(':');
    if (const QRegularExpressionMatch match = share.match(path); match.hasMatch())
        return QStringLiteral("\\\\") + match.captured(1) + QLatin1Char('\\') + match.captured(2);
    return std::nullopt;
}

bool folderExists(const QString& folder) { return QFileInfo(folder).isDir(); }

std::optional<QString> existingAncestor(const QString& path, int steps, const std::function<bool(const QString&)>& isFolder) {
    QString current = path.trimmed();
    if (current.isEmpty()) return std::nullopt;
    for (int step = 0; step < steps; ++step) {
        if (isFolder(current)) return current;
        const QString parent = QFileInfo(current).path();
        // At a root the parent is the path itself, and a bare relative name has the parent ".";
        // the climb ends there, since going on would repeat the root or measure the working
        // directory.
        if (parent == current || parent.isEmpty() || parent == u".") return std::nullopt;
        current = parent;
    }
    return std::nullopt;
}

// On Windows a bare "D:" means the current folder of that drive; "D:\" names its root.
QString diskQueryPath(const QString& folder) {
    if (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/'))) return folder;
    return folder + QDir::separator();
}

std::optional<DiskSpace> queryDiskSpaceSync(const QString& path) {
    const std::optional<QString> folder = existingAncestor(path);
    if (!folder) return std::nullopt;
    const std::optional<platform::VolumeSpace> space =
        platform::volumeSpace(std::filesystem::path(diskQueryPath(*folder).toStdU16String()));
    if (!space) return std::nullopt;
    return DiskSpace{qint64(space->available), qint64(space->total)};
}

}  // namespace tavirelo::offline
