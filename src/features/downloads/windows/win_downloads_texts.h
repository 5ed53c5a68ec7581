#pragma once

// The figures and one-line texts of the Windows downloads page: sizes, speeds and times left in its own
// wording (they differ from the phone list's: "0 KB/giây" for no speed, seconds below a minute), the second
// line of a queue row, the line under the downloads total, the titles and pictures of a record, where its
// playback resumes, its watched state, the main button of a queue row, the message of a failed open, and the
// empty page's note of where the desktop's plain downloads go.
// Nothing here keeps state or reads the clock or the disk.

#include "core/offline/download_progress.h"
#include "core/offline/download_queue.h"
#include "core/offline/offline_item.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <exception>
#include <optional>

namespace tavirelo::downloads::win {

using offline::DownloadProgress;
using offline::OfflineItem;
using offline::QueueWait;

struct DownloadStats {
    qint64 count = 0;       // completed records
    qint64 totalBytes = 0;  // their sizes
    bool operator==(const DownloadStats&) const = default;
};

// The main button of a queue row.
enum class QueueAction { pause, resume, retry, prioritize };

// What the page tells of a failed open; `offerDelete` asks whether to delete the record instead.
struct OpenErrorInfo {
    QString title;
    QString message;
    bool offerDelete = false;
};

// Queued or downloading.
bool isActive(const OfflineItem& record);
// Every status but completed.
bool isQueueItem(const OfflineItem& record);
// Paused: resume; failed: retry; queued and not already next: prioritize; otherwise pause.
QueueAction queueActionOf(const OfflineItem& record, const QList<OfflineItem>& records);
DownloadStats computeStats(const QList<OfflineItem>& records);

// "0 GB", "1 KB" (kilobytes rounded up), "12 MB", "1,5 GB", "100 GB".
QString formatGb(qint64 bytes);
// "0 KB/giây" for no speed, "512 KB/giây", "1,5 MB/giây", "15 MB/giây".
QString formatSpeed(double bytesPerSec);
// "còn 0 giây" when nothing remains, "còn 12 giây", "còn 2 phút", "còn 1 giờ 1 phút"; none without a speed.
std::optional<QString> formatEta(qint64 remainingBytes, double bytesPerSec);
// "350 / 700 MB", "1,2 / 2,5 GB"; the downloaded size alone when the total is unknown.
QString formatProgressBytes(qint64 downloaded, qint64 total);
// How far the record is, 0..1; `progress` is its latest event, when it runs.
double queueFraction(const OfflineItem& record, const std::optional<DownloadProgress>& progress);
// The second line of a queue row.
QString queueMeta(const OfflineItem& record, const std::optional<DownloadProgress>& progress, QueueWait wait);
// "12 tập · ổ D: còn trống 120 GB"; the count alone while the free space is unknown.
QString statsSubline(qint64 count, const std::optional<QString>& drive, const std::optional<qint64>& freeBytes);
// The empty page's text: the desktop's "Tải về" saves .mkv files into that folder (already written for the
// viewer), which this page does not list.
QString plainDownloadsNote(const QString& folderText);
// "<movie> · <episode>", or the episode alone ("Tập đã tải" without one).
QString itemTitle(const OfflineItem& record);
// The meta "thumb", else "poster"; none when both are empty.
std::optional<QString> itemImage(const OfflineItem& record);
// The whole second playback resumes at: 0 at 5 s or less and from 95 % of the duration.
int resumeSecOf(const OfflineItem& record);
// "chưa xem", "xem dở", "xem dở 45%", "đã xem".
QString watchedLabel(const OfflineItem& record);
// "<size> · <watched label>".
QString doneMeta(const OfflineItem& record);
// Only a missing video offers to delete the record; the opener's own refusal keeps its message.
OpenErrorInfo describeOpenError(std::exception_ptr failure);

}  // namespace tavirelo::downloads::win
