#pragma once

// The plain rules behind every downloads list and the confirm sheet's storage box: the status line of a queued
// or running download, the watch state of a finished one, the queue's display order, the finished downloads
// grouped by title, when moving a download to the front is offered, and the space verdict before queuing.
// Sizes, speeds and times are written in Vietnamese with units of 1,024 and a decimal comma. Nothing here
// keeps state or reads the clock or the disk: the caller passes everything.

#include "core/offline/download_progress.h"
#include "core/offline/download_queue.h"
#include "core/offline/offline_item.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tavirelo::downloads {

using offline::DownloadProgress;
using offline::OfflineItem;
using offline::QueueWait;

inline constexpr qint64 kKiB = 1024;
inline constexpr qint64 kMiB = 1024 * kKiB;
inline constexpr qint64 kGiB = 1024 * kMiB;
// Always left free on a volume.
inline constexpr qint64 kKeptFreeBytes = kGiB;
// What an episode of unknown size counts as.
inline constexpr qint64 kTypicalEpisodeBytes = 3 * kGiB;

// The finished downloads of one title, ordered by episode.
struct MovieGroup {
    QString title;
    QList<OfflineItem> items;
    qint64 totalBytes() const;
};

enum class StorageTone { ok, warn, block, unknown };

struct StorageVerdict {
    StorageTone tone = StorageTone::unknown;
    QString message;
    bool blocks = false;
    std::optional<qint64> bytesAfter;  // free bytes after the download, before the kept gigabyte
};

// One decimal, halves upward, with a decimal comma: 1,5 and 14,0.
QString decimal1(double value);

// "300 / 700 MB": the done part in the total's unit; the size of `done` alone when the total is unknown.
QString formatPartOf(qint64 done, qint64 total);
// "1 KB/giây", "1,5 MB/giây", "15 MB/giây"; empty for no speed.
QString formatSpeed(double bytesPerSec);
// "còn dưới 1 phút", "còn 2 phút", "còn 1 giờ 1 phút"; empty when nothing remains or there is no speed.
QString formatEta(qint64 remainingBytes, double bytesPerSec);
// "300 / 700 MB · 2 MB/giây · còn 4 phút", empty parts left out.
QString progressLine(qint64 done, qint64 total, double bytesPerSec);
// The status line of a record in the queue; `progress` is the record's latest, when it runs.
QString queueLine(const OfflineItem& record, const std::optional<DownloadProgress>& progress, QueueWait wait);
// "chưa xem", "xem dở 42%", "đã xem".
QString watchText(const OfflineItem& record);
// Queued, downloading, paused or failed.
bool isInQueue(const OfflineItem& record);
// The records in the queue: running first, then queued, paused and failed, each in the given order.
QList<OfflineItem> sortQueue(const QList<OfflineItem>& records);
// A queued record that is not already the next to run (something else runs, or another queued one is ahead).
bool canPrioritize(const OfflineItem& record, const QList<OfflineItem>& records);
// The completed records by title (meta "movieId", else the title), episodes in number order, newest group first.
QList<MovieGroup> groupDone(const QList<OfflineItem>& records);
// The first run of digits of the text; none without one or past 64 bits.
std::optional<qint64> episodeNumber(const QString& text);
// Whether `count` episodes of `need` bytes in all fit in `free` bytes, less the `pending` bytes still to come
// there, with a gigabyte left; `perEpisode` below 1 counts as 3 GB. `free` none: not known.
StorageVerdict storageVerdict(qint64 perEpisode, int count, std::optional<qint64> free, const QString& locationName,
                              qint64 pending, qint64 need);

}  // namespace tavirelo::downloads
