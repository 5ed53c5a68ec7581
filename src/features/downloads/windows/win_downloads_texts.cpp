/*
 * Turns offline records, their latest progress events and the queue's wait reason into the
 * Vietnamese strings, fractions and button choices a page can show as they are. Everything comes
 * in through arguments, so the functions can be called in any order. A queue row's fraction and
 * its text take their byte counts from one shared helper, so they agree. The resume position and
 * the watched label likewise share one reading of the watch metadata, each with its own threshold.
 * The longer lines are joined from the size, speed and time formatters.
 */
#include "features/downloads/windows/win_downloads_texts.h"

#include "core/offline/offline_manager.h"
#include "core/offline/record_helpers.h"
#include "features/downloads/downloads_list_rules.h"

#include <algorithm>
#include <cmath>

namespace tavirelo::downloads::win {

using offline::OfflineStatus;

namespace {

const QString kSeparator = QStringLiteral(" · ");
const QString kCannotOpen = QStringLiteral("Không mở được tập này");

qint64 rounded(double value) { return qint64(std::round(value)); }
qint64 roundedUp(double value) { return qint64(std::ceil(value)); }
// NaN and infinity count as no speed too, so they never reach the cast to qint64 in rounded(),
// which is undefined for them.
bool noSpeed(double bytesPerSec) { return !std::isfinite(bytesPerSec) || bytesPerSec <= 0; }

// The downloaded and the total bytes of a queue record: the running record's latest event first.
std::pair<qint64, qint64> bytesOf(const OfflineItem& record, const std::optional<DownloadProgress>& progress) {
    const qint64 downloaded = progress ? progress->downloadedBytes : record.downloadedBytes;
    // An event without a usable size falls back to the record's: 50 bytes downloaded with size 0,
    // on a record of 200, gives {50, 200}. The downloaded count has no such fallback; an event's 0
    // stands.
    const qint64 total = progress && progress->sizeBytes >= 1 ? progress->sizeBytes : record.sizeBytes;
    return {downloaded, total};
}

QString waitText(QueueWait wait) {
    switch (wait) {
    case QueueWait::waitingWifi: return QStringLiteral("Đang chờ Wi-Fi hoặc mạng dây");
    case QueueWait::noNetwork: return QStringLiteral("Đang chờ có mạng");
    case QueueWait::waitingWindow: return QStringLiteral("Đang chờ khung giờ tải");
    case QueueWait::none: break;
    }
    return QStringLiteral("Đang chờ");
}

// The watch position and the duration it counts against ("watchedDurationSec", else "durationSec").
std::pair<double, double> watchOf(const OfflineItem& record) {
    const double position = offline::metaDouble(record, offline::kPositionSecKey);
    const double watched = offline::metaDouble(record, offline::kWatchedDurationSecKey);
    // The result can still be 0 when neither duration is stored, so callers test the duration
    // before comparing or dividing.
    return {position, watched > 0 ? watched : offline::metaDouble(record, offline::kDurationSecKey)};
}

}  // namespace

bool isActive(const OfflineItem& record) {
    return record.status == OfflineStatus::queued || record.status == OfflineStatus::downloading;
}

bool isQueueItem(const OfflineItem& record) { return record.status != OfflineStatus::completed; }

QueueAction queueActionOf(const OfflineItem& record, const QList<OfflineItem>& records) {
    switch (record.status) {
    case OfflineStatus::paused: return QueueAction::resume;
    case OfflineStatus::failed: return QueueAction::retry;
    case OfflineStatus::queued:
        // A queued record that cannot be moved ahead leaves the switch and gets pause, as a
        // downloading one does. The whole list is needed because the answer depends on the other
        // records.
        if (canPrioritize(record, records)) return QueueAction::prioritize;
        break;
    default: break;
    }
    return QueueAction::pause;
}

DownloadStats computeStats(const QList<OfflineItem>& records) {
    DownloadStats stats;
    for (const OfflineItem& record : records)
        if (record.status == OfflineStatus::completed) {
            ++stats.count;
            stats.totalBytes += record.sizeBytes;
        }
    return stats;
}

QString formatGb(qint64 bytes) {
    if (bytes < 1) return QStringLiteral("0 GB");
    // Rounded up so that a file of a few bytes reads "1 KB" and not "0 KB".
    if (bytes < kMiB) return QString::number(roundedUp(double(bytes) / double(kKiB))) + QStringLiteral(" KB");
    if (bytes < kGiB) return QString::number(rounded(double(bytes) / double(kMiB))) + QStringLiteral(" MB");
    if (bytes < 100 * kGiB) return decimal1(double(bytes) / double(kGiB)) + QStringLiteral(" GB");
    return QString::number(rounded(double(bytes) / double(kGiB))) + QStringLiteral(" GB");
}

QString formatSpeed(double bytesPerSec) {
    if (noSpeed(bytesPerSec)) return QStringLiteral("0 KB/giây");
    if (bytesPerSec >= double(10 * kMiB)) return QString::number(rounded(bytesPerSec / double(kMiB))) + QStringLiteral(" MB/giây");
    if (bytesPerSec >= double(kMiB)) return decimal1(bytesPerSec / double(kMiB)) + QStringLiteral(" MB/giây");
    return QString::number(rounded(bytesPerSec / double(kKiB))) + QStringLiteral(" KB/giây");
}

std::optional<QString> formatEta(qint64 remainingBytes, double bytesPerSec) {
    // Tested before the speed, so a finished transfer still gets a text when no speed is known. A
    // negative remainder, from more bytes than the announced total, ends here too.
    if (remainingBytes < 1) return QStringLiteral("còn 0 giây");
    if (noSpeed(bytesPerSec)) return std::nullopt;
    const qint64 seconds = roundedUp(double(remainingBytes) / bytesPerSec);
    if (seconds < 60) return QStringLiteral("còn %1 giây").arg(seconds);
    // Adding 59 before the integer division rounds up: 61 seconds give 120 / 60 = 2 minutes.
    const qint64 minutes = (seconds + 59) / 60;
    if (minutes < 60) return QStringLiteral("còn %1 phút").arg(minutes);
    qint64 hours = seconds / 3600;
    // The leftover minutes are rounded up as well and can reach 60. For 7199 seconds, hours is 1
    // and rest is (3599 + 59) / 60 = 60, which the next lines carry over to "còn 2 giờ" instead of
    // "1 giờ 60 phút".
    const qint64 rest = (seconds - hours * 3600 + 59) / 60;
    if (rest == 60) ++hours;
    if (rest == 60 || rest == 0) return QStringLiteral("còn %1 giờ").arg(hours);
    return QStringLiteral("còn %1 giờ %2 phút").arg(hours).arg(rest);
}

QString formatProgressBytes(qint64 downloaded, qint64 total) {
    if (total < 1) return formatGb(downloaded);
    QString part;
    // The total picks the unit for both numbers, since only the total prints it. The limits must
    // match those in formatGb, or the downloaded part would be read in the wrong unit.
    if (total < kMiB)
        part = QString::number(roundedUp(double(downloaded) / double(kKiB)));
    else if (total < kGiB)
        part = QString::number(rounded(double(downloaded) / double(kMiB)));
    else
        part = decimal1(double(downloaded) / double(kGiB));
    return part + QStringLiteral(" / ") + formatGb(total);
}

double queueFraction(const OfflineItem& record, const std::optional<DownloadProgress>& progress) {
    const auto [downloaded, total] = bytesOf(record, progress);
    if (total < 1) return 0;
    // The two counts may come from different sources, so downloaded can exceed total; the clamp
    // keeps the result within 0..1.
    return std::clamp(double(downloaded) / double(total), 0.0, 1.0);
}

QString queueMeta(const OfflineItem& record, const std::optional<DownloadProgress>& progress, QueueWait wait) {
    const auto [downloaded, total] = bytesOf(record, progress);
    // None when both counts are zero, which the branches below use to leave the size out.
    const std::optional<QString> bytes =
        total > 0 || downloaded > 0 ? std::optional(formatProgressBytes(downloaded, total)) : std::nullopt;
    const QString error = record.errorMessage.value_or(QString());
    switch (record.status) {
    case OfflineStatus::queued:
        if (downloaded >= 1 && bytes) return waitText(wait) + QStringLiteral(" · đã tải ") + *bytes;
        return waitText(wait);
    case OfflineStatus::downloading: {
        if (!bytes) return QStringLiteral("Đang chuẩn bị…");
        const double speed = progress ? progress->bytesPerSec : 0;
        // Written as a negation so that NaN also reads as connecting.
        if (!(speed > 0)) return *bytes + QStringLiteral(" · đang kết nối");
        QStringList parts{*bytes, formatSpeed(speed)};
        // Without a total there is nothing to subtract from, so only the size and speed are shown.
        const std::optional<QString> eta = total > 0 ? formatEta(total - downloaded, speed) : std::nullopt;
        if (eta) parts.append(*eta);
        return parts.join(kSeparator);
    }
    case OfflineStatus::paused: {
        // A paused record's error message replaces the standard head but keeps the byte counts; a
        // failed one shows its message alone.
        const QString head = error.isEmpty() ? QStringLiteral("Đã tạm dừng") : error;
        return bytes ? head + kSeparator + *bytes : head;
    }
    case OfflineStatus::failed:
        return error.isEmpty() ? QStringLiteral("Tải không được. Bấm Thử lại.") : error;
    case OfflineStatus::completed: break;
    }
    return bytes.value_or(QString());
}

QString statsSubline(qint64 count, const std::optional<QString>& drive, const std::optional<qint64>& freeBytes) {
    const QString base = QString::number(count) + QStringLiteral(" tập");
    // Only an unknown value drops the free space; a full drive, with 0 bytes, is still reported as
    // "0 GB".
    if (!freeBytes) return base;
    QString where = QStringLiteral("ổ đĩa");
    // The literal is two backslashes, the start of a network share path, which is worded
    // differently from a local drive.
    if (drive && drive->startsWith(QLatin1String("\\\\")))
        where = QStringLiteral("ổ mạng ") + *drive;
    else if (drive)
        where = QStringLiteral("ổ ") + *drive;
    return base + kSeparator + where + QStringLiteral(" còn trống ") + formatGb(*freeBytes);
}

QString plainDownloadsNote(const QString& folderText) {
    return QStringLiteral("Trên máy tính, nút \"Tải về\" lưu mỗi tập thành file .mkv trong thư mục ") + folderText +
           QStringLiteral(". Mở file bằng trình phát video bất kỳ, kể cả khi không có mạng.");
}

QString itemTitle(const OfflineItem& record) {
    const QString movie = offline::metaString(record, QStringLiteral("movieTitle")).trimmed();
    QString episode = offline::metaString(record, QStringLiteral("episodeTitle")).trimmed();
    if (episode.isEmpty()) episode = QStringLiteral("Tập đã tải");
    return movie.isEmpty() ? episode : movie + kSeparator + episode;
}

std::optional<QString> itemImage(const OfflineItem& record) {
    for (const QString& key : {QStringLiteral("thumb"), QStringLiteral("poster")}) {
        const QString image = offline::metaString(record, key);
        if (!image.isEmpty()) return image;
    }
    return std::nullopt;
}

int resumeSecOf(const OfflineItem& record) {
    const auto [position, duration] = watchOf(record);
    if (!(position > 5)) return 0;
    // Skipped when the duration is unknown, so the position is then kept. With 1000 seconds, 950
    // restarts from 0 and 949.9 resumes at 949.
    if (duration > 0 && position >= 0.95 * duration) return 0;
    return int(std::floor(position));
}

QString watchedLabel(const OfflineItem& record) {
    const auto [position, duration] = watchOf(record);
    if (!(position > 5)) return QStringLiteral("chưa xem");
    if (!(duration > 0)) return QStringLiteral("xem dở");
    // This limit is lower than the one in resumeSecOf: at 920 of 1000 seconds the episode is
    // labelled "đã xem" yet still resumes at 920.
    if (position / duration >= 0.9) return QStringLiteral("đã xem");
    return QStringLiteral("xem dở %1%").arg(rounded(100 * position / duration));
}

QString doneMeta(const OfflineItem& record) { return formatGb(record.sizeBytes) + kSeparator + watchedLabel(record); }

OpenErrorInfo describeOpenError(std::exception_ptr failure) {
    try {
        // Rethrowing is how the stored exception's type is recovered, so `failure` must not be
        // null. Types not caught by name fall through to the general message below.
        std::rethrow_exception(failure);
    } catch (const offline::MissingFileException&) {
        return {QStringLiteral("Không thấy file đã tải"),
                QStringLiteral("File đã bị xóa hoặc ổ chứa thư mục tải đã rút. Hãy cắm lại ổ, hoặc xóa tập này và tải lại."),
                true};
    } catch (const offline::OfflineOpenException& refused) {
        return {kCannotOpen, refused.message(), false};
    } catch (...) {
    }
    return {kCannotOpen, QStringLiteral("Có lỗi khi mở bản đã tải. Hãy thử lại."), false};
}

}  // namespace tavirelo::downloads::win
