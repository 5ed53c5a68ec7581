#pragma once

// Moving downloaded episodes into another folder, and the rules of the folders they go to: Windows paths
// (normalised, joined, compared), the host's own forms of them, the check that a chosen folder can be
// written, and the one mover of a record's files that both the downloads service and a change of the
// download folder use. A file is moved by a rename that never replaces; across volumes it is copied to
// "<name>.dang-chuyen", checked, renamed into place, and only then is the old file deleted. A record whose
// move fails has its files put back.
//
//     const MoveReport report = co_await moveOfflineItems(*space, co_await store.all(), queue.runningId(), store,
//                                                         folder);

#include "core/offline/offline_providers.h"
#include "core/offline/offline_store.h"

#include <QCoro/QCoroTask>
#include <QtCore/QStringList>

#include <optional>

namespace tavirelo::offline {

// Backslashes only, no trailing backslash except in a drive root ("D:\"), a bare drive ("D:") made its root;
// letter case kept.
QString normalizeWinDir(const QString& path);
QString joinWinPath(const QString& folder, const QString& name);
// The normalised forms are equal ignoring letter case.
bool sameWinDir(const QString& a, const QString& b);

// The host's forms: the Windows rules on Windows, cleaned POSIX paths elsewhere.
QString normalizeDir(const QString& path);
bool sameDir(const QString& a, const QString& b);
// Whether a file and a folder lie on one volume, so that a rename moves the file: the same drive on
// Windows (`driveOf`), the same device elsewhere.
bool sameVolume(const QString& file, const QString& folder);

// The records whose folder is not the given one.
QList<OfflineItem> itemsOutside(const QList<OfflineItem>& records, const QString& folder);

inline const QString kFolderNotWritable =
    QStringLiteral("Không ghi được vào thư mục này. Hãy chọn thư mục khác (ví dụ trong ổ D: hoặc thư mục Video).");
// None when a probe file can be created, written, flushed and deleted in the folder (made with its parents
// first), else kFolderNotWritable. Runs on a thread of its own.
QCoro::Task<std::optional<QString>> checkFolderWritable(QString folder);

// Moves one file without replacing one (see above); throws FileSystemException. Blocks.
void moveFileSync(const QString& from, const QString& to);

// How one record's move ended.
enum class RecordMove {
    moved,        // its files are in the target and the record names it
    failed,       // its files are back where they were
    notRestored,  // a file could not be put back: the record names the folder that holds its video
};

// Notes `target` in the record (`movingTo`), moves the record's existing files there (on a thread of its own,
// one file at a time) and then writes `target` as its folder. A file-system failure puts the moved files back
// (latest first) and gives failed or notRestored; another failure puts them back and is passed on.
QCoro::Task<RecordMove> moveRecord(OfflineStore& store, OfflineItem item, QString target);

// At start, the moves a kill cut short: for each record still `movingTo` a folder, the stray "…dang-chuyen"
// copies in both folders are removed, its files join its video (in the new folder when the video stands only
// there, else in the old one) and the record names that folder.
QCoro::Task<> settleInterruptedMoves(OfflineStore& store);

struct MoveReport {
    QStringList moved;
    QStringList failed;       // their files are back in the old folder, unless also in notRestored
    QStringList skipped;      // running or downloading
    QStringList notRestored;  // failed, with a file left in the new folder: see RecordMove::notRestored
    std::optional<QString> error;  // set when nothing was moved
};

inline const QString kFolderNotCreated = QStringLiteral("Không tạo được thư mục mới.");
inline const QString kTargetTooSmall = QStringLiteral("Ổ mới không đủ chỗ để chuyển các tập đã tải.");

// Moves every record outside `target` there, except the running and downloading ones; stops before any move
// when the folder cannot be made or another volume has too little free space (an unknown figure lets it go).
QCoro::Task<MoveReport> moveOfflineItems(const FreeSpaceProvider& space, QList<OfflineItem> records,
                                         std::optional<QString> runningId, OfflineStore& store, QString target);

}  // namespace tavirelo::offline
