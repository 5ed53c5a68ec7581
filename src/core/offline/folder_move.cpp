/*
 * Moves the files of downloaded records to another folder and keeps the store's record of their
 * place in step. A batch is filtered, its target folder created and its free space checked, and
 * then the records are moved one at a time. For each, the target is noted in the store, the files
 * are moved on a worker thread, and the store is given the folder that now holds them. A note left
 * by an interrupted move is what the settling pass later uses to bring the files together again.
 * Both paths share one file step: a rename, or a checked copy followed by deleting the source.
 */
#include "core/offline/folder_move.h"

#include "core/offline/episode_writer.h"
#include "core/offline/offline_manager.h"
#include "platform/output_file.h"
#include "toolkit/async/worker_thread.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

#include <filesystem>

using namespace Qt::Literals::StringLiterals;

namespace tavirelo::offline {
namespace {

// Marks a copy that is not finished yet. Settling an interrupted move finds stray copies by this
// same suffix.
const QString kMoving = u".dang-chuyen"_s;

std::filesystem::path fsPath(const QString& path) { return std::filesystem::path(path.toStdU16String()); }

QString fileNameOf(const QString& path) {
    // Accepts either separator. With none, both searches give -1 and mid(0) returns the whole
    // name.
    return path.mid(std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1);
}

[[noreturn]] void failWith(const QString& message, const QString& path, std::optional<int> code = std::nullopt) {
    throw FileSystemException(message, path, code);
}

void renameInPlace(const QString& from, const QString& to) {
    try {
        platform::renameNoReplace(fsPath(from), fsPath(to));
    } catch (const platform::FileError& error) {
        failWith(QString::fromUtf8(error.what()), to, error.code());
    }
}

// The copy of `from` at `to`, flushed to the disk and as long as the source.
void copyDurably(const QString& from, const QString& to) {
    // QFile::copy refuses an existing destination, so a leftover would make every new attempt
    // fail.
    if (QFileInfo::exists(to)) QFile::remove(to);  // left by a move that was cut short
    if (!QFile::copy(from, to)) failWith(u"Không chép được file"_s, to);
    try {
        // The copy must reach the disk before the caller deletes the source, or a power cut could
        // lose both.
        platform::OutputFile(fsPath(to), true).flush();
    } catch (const platform::FileError& error) {
        failWith(QString::fromUtf8(error.what()), to, error.code());
    }
    // Compares lengths only, not contents.
    if (QFileInfo(to).size() != QFileInfo(from).size()) failWith(u"Chép không đủ dữ liệu"_s, to);
}

struct MovedFile {
    QString from;
    QString to;
};

// The files of the record that exist now.
QStringList existingFiles(const OfflineItem& item) {
    QStringList files;
    for (const QString& path : recordFilePaths(item))
        if (QFileInfo(path).isFile()) files.append(path);
    return files;
}

// Puts the moved files back, latest first; gives those that stay in the new folder.
QList<MovedFile> moveBackSync(const QList<MovedFile>& moved) {
    QList<MovedFile> stayed;
    for (auto it = moved.crbegin(); it != moved.crend(); ++it) {
        try {
            // The same step with its ends swapped, so it also refuses to overwrite a file that has
            // appeared at the old place.
            moveFileSync(it->to, it->from);
        } catch (const std::exception&) {
            // Prepending undoes the reversed walk: if a and c out of a, b, c cannot go back, the
            // list is a, c.
            stayed.prepend(*it);
        }
    }
    return stayed;
}

// The failure is returned beside the lists instead of thrown, because the caller needs to know
// which files stayed in order to choose the folder to record.
struct FilesMove {
    QList<MovedFile> moved;                // all of them when no failure
    std::exception_ptr failure;            // the failure that stopped the move
    QList<MovedFile> stayed;               // after a failure: files that could not be put back
};

FilesMove moveFilesSync(const OfflineItem& item, const QString& target) {
    FilesMove result;
    try {
        for (const QString& file : existingFiles(item)) {
            const QString destination = joinFolder(target, fileNameOf(file));
            moveFileSync(file, destination);
            // Added only after its move succeeded, so the file that failed is not among those put
            // back.
            result.moved.append({file, destination});
        }
    } catch (...) {
        result.failure = std::current_exception();
        result.stayed = moveBackSync(result.moved);
        result.moved.clear();
    }
    return result;
}

// The folder that holds the record's first file after a move that could not be put back.
QString holderOf(const OfflineItem& item, const QList<MovedFile>& stayed, const QString& target) {
    const QStringList files = recordFilePaths(item);
    for (const MovedFile& file : stayed)
        if (!files.isEmpty() && file.from == files.first()) return target;
    return item.dirPath;
}

// `changes` is copied before the first suspension.
QCoro::Task<> change(OfflineStore& store, QString id, const OfflineItemChanges& changes) {
    std::function<OfflineItem(const OfflineItem&)> transform = [changes](const OfflineItem& stored) {
        return stored.copyWith(changes);
    };
    QCoro::Task<std::optional<OfflineItem>> updating = store.update(id, std::move(transform));
    co_await std::move(updating);
}

// The record names the folder, and no move is under way.
QCoro::Task<> setFolder(OfflineStore& store, QString id, QString folder) {
    const OfflineItemChanges settled{.dirPath = folder, .movingTo = QString()};
    co_await change(store, id, settled);
}

// After a move cut short: the stray copies of both folders go, and every file of the record joins its video,
// in the new folder when the video stands there and not in the old one, else in the old one (a file in both
// is a whole copy: a copy is renamed into place only once checked). Gives the folder the record names.
QString settleMoveSync(const OfflineItem& item) {
    // Same record with the other folder, so old[i] and fresh[i] are the two possible places of one
    // file.
    OfflineItem moved = item;
    moved.dirPath = *item.movingTo;
    const QStringList old = recordFilePaths(item);
    const QStringList fresh = recordFilePaths(moved);
    for (const QString& path : old + fresh) QFile::remove(path + kMoving);
    // True only when the first file is in the new folder and missing from the old. When it is in
    // both or in neither, the old folder is kept.
    const bool toFresh = !old.isEmpty() && !QFileInfo::exists(old.first()) && QFileInfo::exists(fresh.first());
    const QStringList& kept = toFresh ? fresh : old;
    const QStringList& left = toFresh ? old : fresh;
    for (qsizetype i = 0; i < left.size(); ++i) {
        if (!QFileInfo::exists(left[i])) continue;
        if (QFileInfo::exists(kept[i])) {
            // The kept folder already has this file, so the one here is a duplicate.
            QFile::remove(left[i]);
            continue;
        }
        try {
            moveFileSync(left[i], kept[i]);
        } catch (const std::exception&) {
            // left where it is: the record still names its video's folder
        }
    }
    return toFresh ? moved.dirPath : item.dirPath;
}

}  // namespace

// " D:/Phim// " becomes "D:\Phim". Trailing backslashes are cut only while more than three
// characters remain, so the root "D:\" keeps its own, and a bare "D:" gains one because without it
// Windows means the drive's current folder.
QString normalizeWinDir(const QString& path) {
    static const QRegularExpression bareDrive(u"^[A-Za-z]:$"_s);
    QString dir = path.trimmed().replace(u'/', u'\\');
    while (dir.size() > 3 && dir.endsWith(u'\\')) dir.chop(1);
    if (bareDrive.match(dir).hasMatch()) dir += u'\\';
    return dir;
}

QString joinWinPath(const QString& folder, const QString& name) {
    const QString dir = normalizeWinDir(folder);
    // Only a root still ends in a backslash here: "D:\" gives "D:\a.mp4" and "D:\Phim" gives
    // "D:\Phim\a.mp4", neither with a doubled separator.
    return dir.endsWith(u'\\') ? dir + name : dir + u'\\' + name;
}

bool sameWinDir(const QString& a, const QString& b) {
    return normalizeWinDir(a).toLower() == normalizeWinDir(b).toLower();
}

QString normalizeDir(const QString& path) {
#ifdef Q_OS_WIN
    return normalizeWinDir(path);
#else
    // cleanPath works on the text alone: it resolves ".." and repeated slashes but does not follow
    // symbolic links.
    return QDir::cleanPath(path.trimmed());
#endif
}

bool sameDir(const QString& a, const QString& b) {
#ifdef Q_OS_WIN
    return sameWinDir(a, b);
#else
    // Case counts here, unlike in the Windows comparison.
    return normalizeDir(a) == normalizeDir(b);
#endif
}

bool sameVolume(const QString& file, const QString& folder) {
#ifdef Q_OS_WIN
    const std::optional<QString> a = driveOf(file);
    const std::optional<QString> b = driveOf(folder);
    // A path without a recognised drive counts as another volume.
    return a && b && a->compare(*b, Qt::CaseInsensitive) == 0;
#else
    struct stat a {};
    struct stat b {};
    // A path that cannot be examined counts as another volume too. That only adds its size to the
    // space asked for, since moveFileSync tries a rename first in any case.
    return ::stat(QFile::encodeName(file).constData(), &a) == 0 &&
           ::stat(QFile::encodeName(folder).constData(), &b) == 0 && a.st_dev == b.st_dev;
#endif
}

QList<OfflineItem> itemsOutside(const QList<OfflineItem>& records, const QString& folder) {
    QList<OfflineItem> outside;
    for (const OfflineItem& item : records)
        if (!sameDir(item.dirPath, folder)) outside.append(item);
    return outside;
}

QCoro::Task<std::optional<QString>> checkFolderWritable(QString folder) {
    std::function<std::optional<QString>()> probe = [folder]() -> std::optional<QString> {
        // Creates the folder when it is missing and leaves it there after the test.
        if (!QDir().mkpath(folder)) return kFolderNotWritable;
        const QString name = u".tavirelo-ghi-thu-"_s + QString::number(QRandomGenerator::system()->generate()) + u".tmp"_s;
        const QString path = joinFolder(normalizeDir(folder), name);
        try {
            // Really writes and flushes, which also catches a full disk or a refusal that
            // permission bits would not show. The file object ends with the try block, so the test
            // file is closed before it is removed.
            platform::OutputFile file(fsPath(path), false);
            file.write("ok", 2);
            file.flush();
        } catch (const platform::FileError&) {
            QFile::remove(path);
            return kFolderNotWritable;
        }
        if (!QFile::remove(path)) return kFolderNotWritable;
        return std::nullopt;
    };
    QCoro::Task<std::optional<QString>> checked = runOnWorkerThread<std::optional<QString>>(std::move(probe));
    co_return co_await std::move(checked);
}

void moveFileSync(const QString& from, const QString& to) {
    // Checked before the rename because a failed rename leads to a copy, and a taken name should
    // not cost one.
    if (QFileInfo::exists(to)) failWith(u"Thư mục mới đã có file cùng tên"_s, to);
    try {
        renameInPlace(from, to);
        return;
    } catch (const FileSystemException&) {
        // another volume, or a system that refuses the rename: copy instead
    }
    // The copy is made beside its destination, so the last step is a rename within one folder and
    // the final name never shows a half-written file.
    const QString copy = to + kMoving;
    try {
        copyDurably(from, copy);
        renameInPlace(copy, to);
    } catch (...) {
        // The source has not been touched yet, so dropping the copy restores the starting state.
        if (QFileInfo::exists(copy)) QFile::remove(copy);
        throw;
    }
    // Two whole copies are never left behind: a source that stays makes the new copy go.
    if (!QFile::remove(from)) {
        QFile::remove(to);
        failWith(u"Không xoá được file cũ"_s, from);
    }
}

QCoro::Task<RecordMove> moveRecord(OfflineStore& store, OfflineItem item, QString target) {
    // Noted first: a move cut short by a kill is settled at the next start.
    const OfflineItemChanges noted{.movingTo = target};
    co_await change(store, item.id(), noted);
    std::function<FilesMove()> work = [item, target] { return moveFilesSync(item, target); };
    QCoro::Task<FilesMove> moving = runOnWorkerThread<FilesMove>(std::move(work));
    const FilesMove files = co_await std::move(moving);
    const QString id = item.id();
    if (files.failure) {
        try {
            // Only file failures become an outcome. Any other exception leaves this coroutine with
            // the note still in the store, for the next settling pass.
            std::rethrow_exception(files.failure);
        } catch (const FileSystemException&) {
        }
        // Every moved file went back, so the record keeps its old folder and only the note is
        // cleared.
        if (files.stayed.isEmpty()) {
            co_await setFolder(store, id, item.dirPath);
            co_return RecordMove::failed;
        }
        co_await setFolder(store, id, holderOf(item, files.stayed, target));
        co_return RecordMove::notRestored;
    }
    // co_await is not allowed inside a catch handler, so the exception is kept and the files are
    // put back after it.
    std::exception_ptr failure;
    try {
        co_await setFolder(store, id, target);
        co_return RecordMove::moved;
    } catch (...) {
        failure = std::current_exception();
    }
    // The store did not take the new folder, so the files return to the one the record still
    // names.
    std::function<QList<MovedFile>()> back = [moved = files.moved] { return moveBackSync(moved); };
    QCoro::Task<QList<MovedFile>> putBack = runOnWorkerThread<QList<MovedFile>>(std::move(back));
    co_await std::move(putBack);
    std::rethrow_exception(failure);
}

QCoro::Task<> settleInterruptedMoves(OfflineStore& store) {
    const QList<OfflineItem> items = co_await store.all();
    for (const OfflineItem& item : items) {
        if (!item.movingTo) continue;
        std::function<QString()> settle = [item] { return settleMoveSync(item); };
        QCoro::Task<QString> settling = runOnWorkerThread<QString>(std::move(settle));
        const QString folder = co_await std::move(settling);
        // The note is cleared only after the files are settled, so an interruption before this
        // point just repeats the work next time.
        co_await setFolder(store, item.id(), folder);
    }
}

QCoro::Task<MoveReport> moveOfflineItems(const FreeSpaceProvider& space, QList<OfflineItem> records,
                                         std::optional<QString> runningId, OfflineStore& store, QString target) {
    MoveReport report;
    const QString folder = normalizeDir(target);
    QList<OfflineItem> moving;
    for (const OfflineItem& item : itemsOutside(records, folder)) {
        // With no running id the comparison is false for each record, and only the status decides.
        if (item.id() == runningId || item.status == OfflineStatus::downloading) report.skipped.append(item.id());
        else moving.append(item);
    }
    if (moving.isEmpty()) co_return report;

    std::function<std::optional<qint64>()> measure = [moving, folder]() -> std::optional<qint64> {
        // The folder must exist before the volumes can be compared and the free space asked for.
        if (!QDir().mkpath(folder)) return std::nullopt;
        qint64 needed = 0;
        for (const OfflineItem& item : moving)
            for (const QString& file : existingFiles(item))
                if (!sameVolume(file, folder)) needed += QFileInfo(file).size();
        return needed;
    };
    QCoro::Task<std::optional<qint64>> measuring = runOnWorkerThread<std::optional<qint64>>(std::move(measure));
    const std::optional<qint64> needed = co_await std::move(measuring);
    if (!needed) {
        report.error = kFolderNotCreated;
        co_return report;
    }
    if (*needed > 0) {
        const std::optional<qint64> free = co_await space.freeBytes(folder);
        // An unknown amount of free space does not stop the move, and an exact fit passes.
        if (free && *free < *needed) {
            report.error = kTargetTooSmall;
            co_return report;
        }
    }

    for (const OfflineItem& item : moving) {
        RecordMove outcome = RecordMove::failed;
        try {
            outcome = co_await moveRecord(store, item, folder);
        } catch (...) {
            // One record's failure does not stop the records after it.
            outcome = RecordMove::failed;
        }
        if (outcome == RecordMove::moved) report.moved.append(item.id());
        else report.failed.append(item.id());
        // Such a record is listed under failed as well, so notRestored is a subset of failed.
        if (outcome == RecordMove::notRestored) report.notRestored.append(item.id());
    }
    co_return report;
}

}  // namespace tavirelo::offline
