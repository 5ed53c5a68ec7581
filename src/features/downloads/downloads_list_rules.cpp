/*
 * Turns offline records and live progress into status text, display order and a storage verdict.
 * queueLine chooses the wording by status and, for a running record, goes through progressLine,
 * which joins the size, speed and time parts. groupDone buckets finished records by key, sorts
 * inside each bucket, then orders the buckets by their latest finish. Sorting is stable
 * throughout, so the order in which the caller passes records settles ties.
 */
#include "features/downloads/downloads_list_rules.h"

#include "core/offline/record_helpers.h"

#include <QtCore/QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace tavirelo::downloads {

using offline::OfflineStatus;

namespace {

const QString kSeparator = QStringLiteral(" · ");

qint64 roundHalfAway(double value) { return qint64(std::round(value)); }

// Expects the comma that decimal1 writes: "14,0" becomes "14", while "1,5" stays.
QString trimZero(QString text) {
    if (text.endsWith(QLatin1String(",0"))) text.chop(2);
    return text;
}

// NaN fails every comparison, so it needs its own test or it would pass as a speed.
bool noSpeed(double bytesPerSec) { return std::isnan(bytesPerSec) || bytesPerSec <= 0; }

QString joinNonEmpty(const QStringList& parts) {
    QStringList kept;
    for (const QString& part : parts)
        if (!part.isEmpty()) kept.append(part);
    return kept.join(kSeparator);
}

// A network or schedule wait wins over the record's own error. Only with no such wait does a
// stored error on a queued record read as a coming retry.
QString waitWord(const OfflineItem& record, QueueWait wait) {
    switch (wait) {
    case QueueWait::waitingWifi: return QStringLiteral("Chờ Wi-Fi");
    case QueueWait::noNetwork: return QStringLiteral("Chờ có mạng");
    case QueueWait::waitingWindow: return QStringLiteral("Chờ giờ tải ban đêm");
    case QueueWait::none: break;
    }
    return record.errorMessage ? QStringLiteral("Sẽ thử lại") : QStringLiteral("Đang chờ");
}

// Failed records take the default rank, last. Other statuses do not get here, because sortQueue
// filters with isInQueue first.
int queueRank(OfflineStatus status) {
    switch (status) {
    case OfflineStatus::downloading: return 0;
    case OfflineStatus::queued: return 1;
    case OfflineStatus::paused: return 2;
    default: return 3;
    }
}

QString groupKey(const OfflineItem& record) {
    const QString movieId = offline::metaString(record, QStringLiteral("movieId"));
    // The prefix keeps a title that happens to equal some movieId out of that movie's group.
    return movieId.isEmpty() ? QStringLiteral("title:") + offline::movieTitleOf(record) : movieId;
}

QDateTime doneAt(const OfflineItem& record) { return record.completedAt.value_or(record.createdAt); }

bool episodeBefore(const OfflineItem& a, const OfflineItem& b) {
    const std::optional<qint64> na = episodeNumber(offline::episodeTitleOf(a));
    const std::optional<qint64> nb = episodeNumber(offline::episodeTitleOf(b));
    if (na && nb && *na != *nb) return *na < *nb;
    return a.createdAt < b.createdAt;
}

}  // namespace

QString decimal1(double value) {
    // Adds a half and floors at one decimal: 1.25 becomes 12.5, then 13, then "1,3".
    // QString::number writes a point whatever the locale, hence the replacement.
    return QString::number(std::floor(value * 10 + 0.5) / 10, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
}

qint64 MovieGroup::totalBytes() const {
    qint64 total = 0;
    for (const OfflineItem& item : items) total += item.sizeBytes;
    return total;
}

// The total alone picks the divisor for the done part, so 512 MiB of 2 GiB gives "0,5" and not
// 512.
QString formatPartOf(qint64 done, qint64 total) {
    // Also keeps std::clamp valid, since its upper bound must not be below zero.
    if (total < 1) return offline::formatSize(done);
    const qint64 part = std::clamp<qint64>(done, 0, total);
    QString partText;
    if (total < kMiB)
        partText = QString::number(roundHalfAway(double(part) / double(kKiB)));
    else if (total < kGiB)
        partText = QString::number(roundHalfAway(double(part) / double(kMiB)));
    else
        partText = decimal1(double(part) / double(kGiB));
    return partText + QStringLiteral(" / ") + offline::formatSize(total);
}

QString formatSpeed(double bytesPerSec) {
    if (noSpeed(bytesPerSec)) return {};
    // From 10 MiB/s the decimal is dropped. Just below, 9.96 rounds to "10,0" and trimZero makes
    // it "10", so the text does not jump at the boundary.
    if (bytesPerSec >= 10.0 * double(kMiB))
        return QString::number(roundHalfAway(bytesPerSec / double(kMiB))) + QStringLiteral(" MB/giây");
    if (bytesPerSec >= double(kMiB)) return trimZero(decimal1(bytesPerSec / double(kMiB))) + QStringLiteral(" MB/giây");
    // A slow but live transfer shows at least 1: 100 bytes per second would otherwise round to 0.
    return QString::number(std::max<qint64>(1, roundHalfAway(bytesPerSec / double(kKiB)))) + QStringLiteral(" KB/giây");
}

QString formatEta(qint64 remainingBytes, double bytesPerSec) {
    if (remainingBytes < 1 || noSpeed(bytesPerSec)) return {};
    const double seconds = double(remainingBytes) / bytesPerSec;
    if (seconds < 60) return QStringLiteral("còn dưới 1 phút");
    // Rounded up before the split into hours, so the minutes part cannot read 60: 3,599 seconds
    // give 60 minutes, shown as 1 hour.
    const qint64 minutes = qint64(std::ceil(seconds / 60));
    if (minutes < 60) return QStringLiteral("còn %1 phút").arg(minutes);
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    if (rest == 0) return QStringLiteral("còn %1 giờ").arg(hours);
    return QStringLiteral("còn %1 giờ %2 phút").arg(hours).arg(rest);
}

QString progressLine(qint64 done, qint64 total, double bytesPerSec) {
    return joinNonEmpty({formatPartOf(done, total), formatSpeed(bytesPerSec),
                         total > 0 ? formatEta(total - done, bytesPerSec) : QString()});
}

QString queueLine(const OfflineItem& record, const std::optional<DownloadProgress>& progress, QueueWait wait) {
    // Live progress may not know the size yet; the recorded size then stands in, while the done
    // bytes still come from progress.
    const qint64 total = progress && progress->sizeBytes >= 1 ? progress->sizeBytes : record.sizeBytes;
    const qint64 done = progress ? progress->downloadedBytes : record.downloadedBytes;
    switch (record.status) {
    case OfflineStatus::completed: return offline::formatSize(record.sizeBytes);
    case OfflineStatus::failed: return record.errorMessage.value_or(QStringLiteral("Tải lỗi. Bấm để thử lại."));
    case OfflineStatus::paused:
        // A stored error takes the whole line, without sizes.
        if (record.errorMessage) return *record.errorMessage;
        if (total < 1) return QStringLiteral("Đã tạm dừng");
        return QStringLiteral("Đã tạm dừng") + kSeparator + formatPartOf(done, total);
    // With no progress the speed is 0, which drops both the speed and the time and leaves the
    // sizes.
    case OfflineStatus::downloading: return progressLine(done, total, progress ? progress->bytesPerSec : 0);
    case OfflineStatus::queued: {
        const QString word = waitWord(record, wait);
        return total >= 1 ? word + kSeparator + formatPartOf(done, total) : word;
    }
    }
    return {};
}

QString watchText(const OfflineItem& record) {
    const double position = offline::metaDouble(record, QStringLiteral("positionSec"));
    double duration = offline::metaDouble(record, QStringLiteral("watchedDurationSec"));
    // Written as a negation so that NaN also falls back to the other duration.
    if (!(duration > 0)) duration = offline::metaDouble(record, QStringLiteral("durationSec"));
    if (position < 10 || !(duration > 0)) return QStringLiteral("chưa xem");
    if (position / duration >= 0.95) return QStringLiteral("đã xem");
    // Truncated, not rounded: 949 of 1,000 seconds reads 94%.
    return QStringLiteral("xem dở %1%").arg(qint64(position / duration * 100));
}

bool isInQueue(const OfflineItem& record) {
    return record.status == OfflineStatus::queued || record.status == OfflineStatus::downloading ||
           record.status == OfflineStatus::paused || record.status == OfflineStatus::failed;
}

QList<OfflineItem> sortQueue(const QList<OfflineItem>& records) {
    QList<OfflineItem> queue;
    for (const OfflineItem& record : records)
        if (isInQueue(record)) queue.append(record);
    std::stable_sort(queue.begin(), queue.end(), [](const OfflineItem& a, const OfflineItem& b) {
        return queueRank(a.status) < queueRank(b.status);
    });
    return queue;
}

// Relies on the records being in queue order. For queued A then queued B, only B qualifies; a
// running record anywhere in the list, even after A, makes A qualify too.
bool canPrioritize(const OfflineItem& record, const QList<OfflineItem>& records) {
    if (record.status != OfflineStatus::queued) return false;
    const QString id = record.id();
    bool passed = false;
    for (const OfflineItem& other : records) {
        if (other.id() == id) {
            passed = true;
            continue;
        }
        if (other.status == OfflineStatus::downloading) return true;
        if (!passed && other.status == OfflineStatus::queued) return true;
    }
    return false;
}

QList<MovieGroup> groupDone(const QList<OfflineItem>& records) {
    QList<MovieGroup> groups;
    QHash<QString, qsizetype> indexByKey;
    for (const OfflineItem& record : records) {
        if (record.status != OfflineStatus::completed) continue;
        const QString key = groupKey(record);
        // Groups are found by index, not by pointer, because appending may move the list's
        // storage.
        qsizetype index = indexByKey.value(key, -1);
        if (index < 0) {
            index = groups.size();
            indexByKey.insert(key, index);
            groups.append(MovieGroup{offline::movieTitleOf(record), {}});
        }
        groups[index].items.append(record);
    }
    QList<QDateTime> latest;
    latest.reserve(groups.size());
    for (MovieGroup& group : groups) {
        std::stable_sort(group.items.begin(), group.items.end(), episodeBefore);
        // A group is created together with its first item, so first() always has one to return.
        QDateTime newest = doneAt(group.items.first());
        for (const OfflineItem& item : group.items) newest = std::max(newest, doneAt(item));
        latest.append(newest);
    }
    // Parentheses give one slot per group; braces would make a list holding a single number.
    QList<qsizetype> order(groups.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts positions rather than groups, so latest stays aligned with them. Equal dates keep the
    // order in which the groups were first met.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return latest[a] > latest[b]; });
    QList<MovieGroup> sorted;
    sorted.reserve(groups.size());
    // Each index occurs once, so no group is moved from twice.
    for (qsizetype index : order) sorted.append(std::move(groups[index]));
    return sorted;
}

// Takes ASCII digits only and stops at the first other character: "Tập 12 phần 3" gives 12.
std::optional<qint64> episodeNumber(const QString& text) {
    qsizetype start = 0;
    while (start < text.size() && !(text[start] >= QLatin1Char('0') && text[start] <= QLatin1Char('9'))) ++start;
    if (start == text.size()) return std::nullopt;
    qint64 value = 0;
    for (qsizetype at = start; at < text.size() && text[at] >= QLatin1Char('0') && text[at] <= QLatin1Char('9'); ++at) {
        const int digit = text[at].unicode() - '0';
        // Tested before multiplying, since signed overflow is undefined. 9223372036854775807 still
        // fits; a last digit of 8 gives none.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

StorageVerdict storageVerdict(qint64 perEpisode, int count, std::optional<qint64> free, const QString& locationName,
                              qint64 pending, qint64 need) {
    // Comes before the free space check, so an empty selection blocks even when free space is
    // unknown. Unknown space alone does not block.
    if (count == 0) return {StorageTone::unknown, QStringLiteral("Chọn ít nhất một tập để tải."), true, std::nullopt};
    if (!free)
        return {StorageTone::unknown,
                QStringLiteral("Không đọc được chỗ trống của nơi lưu. Nếu hết chỗ giữa chừng, app sẽ tạm dừng và báo."),
                false, std::nullopt};
    // Only the "how many more" estimate and the warning threshold use this fallback; the need is
    // taken as passed.
    const qint64 per = perEpisode < 1 ? kTypicalEpisodeBytes : perEpisode;
    const qint64 available = std::max<qint64>(0, *free - std::max<qint64>(0, pending));
    const qint64 after = available - need;
    const QString note = pending < 1 ? QString()
                                     : QStringLiteral(" Đã trừ ") + offline::formatSize(pending) +
                                           QStringLiteral(" của các tập đang chờ tải.");
    // Exactly 1 GiB left still passes. The message spells out 1 GB, so it must change together
    // with kKeptFreeBytes.
    if (after < kKeptFreeBytes)
        return {StorageTone::block,
                QStringLiteral("Không đủ chỗ: cần ") + offline::formatSize(need) + QStringLiteral(" và giữ lại 1 GB cho máy, ") +
                    locationName.toLower() + QStringLiteral(" chỉ còn ") + offline::formatSize(available) +
                    QStringLiteral(". Bỏ bớt tập, chọn nơi lưu khác hoặc xóa tập đã xem.") + note,
                true, after};
    // With 20 GiB free, 2 pending, 6 needed and 3 per episode, 12 remain; less the kept 1, that is
    // room for 3 more.
    const qint64 extra = std::max<qint64>(0, (after - kKeptFreeBytes) / per);
    // Measured before the kept gigabyte is taken off: at 3 GiB per episode, 5 GiB left warns with
    // 1 more, and 6 GiB does not. Episodes of 512 MiB or less never warn, as at least 1 GiB
    // remains here.
    if (after < 2 * per)
        return {StorageTone::warn,
                QStringLiteral("Tải xong chỉ đủ thêm khoảng %1 tập. Nên xóa bớt tập đã xem.").arg(extra) + note, false,
                after};
    return {StorageTone::ok, QStringLiteral("Đủ chỗ. Tải xong vẫn đủ thêm khoảng %1 tập.").arg(extra) + note, false, after};
}

}  // namespace tavirelo::downloads
