/*
 * Works out storage figures and the Vietnamese texts that show them. Planning goes from the
 * records to a typical episode size and the bytes still pending on each location, then to one
 * verdict per location; the selectors pick from those verdicts. The summary of the current
 * location is computed separately and is what the alert is built from. The functions share no
 * mutable state, so the same records and locations give the same result. Unknown free space is
 * carried as an empty optional and does not count as zero.
 */
#include "features/downloads/tv/tv_download_plan.h"

#include "core/offline/record_helpers.h"
#include "features/downloads/downloads_list_rules.h"

#include <algorithm>

namespace tavirelo::downloads::tv {

using offline::formatSize;
using offline::OfflineStatus;
using offline::StorageKind;

namespace {

const QString kRemovableName = QStringLiteral("Ổ USB / thẻ nhớ");
const QString kSeparator = QStringLiteral(" · ");

// What one more episode counts as: the typical size, or 3 GiB when none is known.
qint64 episodeDivisor(qint64 typical) {
    // Keeps a zero or negative size from becoming the divisor in the episode counts.
    return typical > 0 ? typical : kTypicalEpisodeBytes;
}

// Takes a copy, because replace() edits the string in place.
QString withSlashes(QString path) {
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// A record without a completion time is dated by its creation, so the oldest-first sort has a date
// for it.
QDateTime finishedAt(const OfflineItem& record) {
    return record.completedAt.value_or(record.createdAt);
}

// Either the folder or the storage id is enough, so a location whose path has changed is still
// found by its id. A missing saved value matches nothing.
bool matchesSaved(const TvLocationPlan& plan, const std::optional<QString>& folder,
                  const std::optional<QString>& storageId) {
    return (folder && plan.location.path == *folder) || (storageId && plan.location.id == *storageId);
}

// Returns the first match as a pointer into plans, valid only while that list is alive and
// unchanged. The selectors below copy the plan before returning it.
const TvLocationPlan* savedPlan(const QList<TvLocationPlan>& plans, const std::optional<QString>& folder,
                                const std::optional<QString>& storageId) {
    for (const TvLocationPlan& plan : plans)
        if (matchesSaved(plan, folder, storageId)) return &plan;
    return nullptr;
}

}  // namespace

// The bytes shown include the kept gigabyte but the episode count does not: with 9 GiB free and 3
// GiB episodes the line says 9 GiB and 2 episodes, not 3.
QString TvSpaceSummary::freeLine() const {
    if (!freeBytes) return QStringLiteral("Chưa đọc được chỗ trống");
    return QStringLiteral("Còn trống ") + formatSize(*freeBytes) + QStringLiteral(", đủ khoảng ") +
           QString::number(episodes) + QStringLiteral(" tập");
}

bool itemOnLocation(const OfflineItem& record, const StorageLocation& location) {
    if (record.dirPath == location.path) return true;
    QString root = location.path;
    // The closing separator stops a sibling folder from matching: "/sd/tv" must not claim
    // "/sd/tv2/a". A root such as "/" already ends in one and is left alone.
    if (!root.endsWith(QLatin1Char('/')) && !root.endsWith(QLatin1Char('\\'))) root += QLatin1Char('/');
    // Only the separators are unified; the comparison stays case-sensitive.
    return withSlashes(record.dirPath).startsWith(withSlashes(root));
}

// Both parts are needed: a pause for another reason has a different code or none, and a record
// that is queued again no longer counts even if the code is still set.
bool isNoSpacePause(const OfflineItem& record) {
    return record.status == OfflineStatus::paused && record.errorCode == QStringLiteral("NO_SPACE");
}

bool isWatched(const OfflineItem& record) {
    return offline::isOfflineItemWatched(record);
}

QList<OfflineItem> watchedOn(const QList<OfflineItem>& records, const StorageLocation& location,
                             const QString& accountId) {
    QList<OfflineItem> watched;
    for (const OfflineItem& record : records)
        if (record.status == OfflineStatus::completed && isWatched(record) && itemOnLocation(record, location) &&
            offline::ownedBy(record, accountId))
            watched.append(record);
    // pickWatchedToFree takes records from the front, so this order decides which episodes go
    // first. Equal dates keep the order of the records.
    std::stable_sort(watched.begin(), watched.end(),
                     [](const OfflineItem& a, const OfflineItem& b) { return finishedAt(a) < finishedAt(b); });
    return watched;
}

qint64 pendingBytesOn(const QList<OfflineItem>& records, const StorageLocation& location,
                      const std::optional<QString>& exceptId) {
    qint64 pending = 0;
    for (const OfflineItem& record : records) {
        // Paused and failed records reserve nothing, so their missing bytes do not reduce the room
        // offered to a new download.
        if (record.status != OfflineStatus::queued && record.status != OfflineStatus::downloading) continue;
        // The record being planned again is already counted through `needed`; without this skip
        // its bytes would be subtracted twice.
        if (exceptId && record.id() == *exceptId) continue;
        if (!itemOnLocation(record, location)) continue;
        // Clamped per record: one of unknown size (0) with 500 MB downloaded adds 0 instead of
        // cancelling out what the others still need.
        pending += std::max<qint64>(0, record.sizeBytes - record.downloadedBytes);
    }
    return pending;
}

qint64 typicalEpisodeBytes(const QList<OfflineItem>& records, qint64 fallback) {
    qint64 sum = 0;
    qint64 count = 0;
    for (const OfflineItem& record : records) {
        // Records without a size would drag the mean down, so they are left out of both sum and
        // count: sizes 2, 4 and 0 GB give 3 GB.
        if (record.status != OfflineStatus::completed || record.sizeBytes <= 0) continue;
        sum += record.sizeBytes;
        ++count;
    }
    if (count > 0) return sum / count;
    return fallback > 0 ? fallback : kTypicalEpisodeBytes;
}

// Counts the non-internal locations up to and including the given one: in internal, drive A, drive
// B, the index of B is 2. An internal location in first place would count 0 and is raised to 1, as
// is one not in the list.
int removableIndexOf(const QList<StorageLocation>& locations, const StorageLocation& location) {
    int removable = 0;
    for (const StorageLocation& each : locations) {
        if (each.kind != StorageKind::internal) ++removable;
        if (each.id == location.id) return std::max(removable, 1);
    }
    return 1;
}

// The first removable drive has no number, so a TV with a single drive shows the plain name; the
// second ends in 2.
QString tvLocationName(const StorageLocation& location, int removableIndex) {
    if (location.kind == StorageKind::internal) return QStringLiteral("Bộ nhớ trong của TV");
    return removableIndex >= 2 ? kRemovableName + QLatin1Char(' ') + QString::number(removableIndex) : kRemovableName;
}

QString tvLocationShort(const StorageLocation& location, int removableIndex) {
    if (location.kind == StorageKind::internal) return QStringLiteral("Bộ nhớ trong");
    return tvLocationName(location, removableIndex);
}

// Subtracts first the pending bytes, then the episode, and compares the rest with the kept
// gigabyte. With 10 GiB free, 2 pending, 3 needed and 3 typical: 8 available, 5 remaining, and (5
// - 1) / 3 gives 1 more episode, so the tone is warn.
TvLocationPlan planLocation(qint64 typical, qint64 needed, const StorageLocation& location, const QString& name,
                            qint64 pending, const QString& shortName) {
    TvLocationPlan plan{.location = location, .name = name, .shortName = shortName};
    // Unknown space does not stop the download, and both byte figures stay empty so that callers
    // can tell this from a measured location.
    if (!location.freeBytes) {
        plan.fits = true;
        plan.tone = TvPlanTone::unknown;
        plan.message = QStringLiteral("Không đọc được chỗ trống. Nếu hết chỗ giữa chừng, app sẽ tạm dừng và báo.");
        return plan;
    }
    // Pending downloads may need more than is free; available then stops at 0, and remaining
    // becomes minus the episode's size.
    const qint64 available = std::max<qint64>(*location.freeBytes - std::max<qint64>(pending, 0), 0);
    const qint64 remaining = available - needed;
    plan.availableBytes = available;
    plan.remainingBytes = remaining;
    // Exactly the kept amount still passes, with 0 further episodes and the warn tone. With an
    // unknown size (needed 0) this only checks that the kept amount is free.
    if (remaining < kKeptFreeBytes) {
        plan.tone = TvPlanTone::block;
        plan.message = QStringLiteral("Không đủ chỗ: cần ") + formatSize(needed) +
                       QStringLiteral(" và giữ lại 1 GB cho hệ thống");
        return plan;
    }
    plan.fits = true;
    const qint64 more = (remaining - kKeptFreeBytes) / episodeDivisor(typical);
    plan.tone = more >= 2 ? TvPlanTone::ok : TvPlanTone::warn;
    plan.message = QStringLiteral("Tải xong còn ") + formatSize(remaining) +
                   (more >= 2   ? QStringLiteral(", đủ thêm khoảng ") + QString::number(more) + QStringLiteral(" tập")
                    : more == 1 ? QStringLiteral(", chỉ đủ thêm khoảng 1 tập nữa")
                                : QStringLiteral(", không đủ thêm tập nào nữa"));
    return plan;
}

QList<TvLocationPlan> planLocations(qint64 needed, const QList<OfflineItem>& records,
                                    const QList<StorageLocation>& locations, const std::optional<QString>& exceptId) {
    // Before the first finished download, the episode being planned serves as the typical size.
    // The value is computed once from the records of all locations, so the verdicts are
    // comparable.
    const qint64 typical = typicalEpisodeBytes(records, needed > 0 ? needed : kTypicalEpisodeBytes);
    QList<TvLocationPlan> plans;
    for (const StorageLocation& location : locations) {
        const int index = removableIndexOf(locations, location);
        plans.append(planLocation(typical, needed, location, tvLocationName(location, index),
                                  pendingBytesOn(records, location, exceptId), tvLocationShort(location, index)));
    }
    return plans;
}

// Ignores whether the plan fits: the confirm flow needs the saved location's verdict even when it
// is blocked, to choose its dialog. Empty only when there are no plans.
std::optional<TvLocationPlan> primaryPlan(const QList<TvLocationPlan>& plans, const std::optional<QString>& savedFolder,
                                          const std::optional<QString>& savedStorageId) {
    if (plans.isEmpty()) return std::nullopt;
    const TvLocationPlan* saved = savedPlan(plans, savedFolder, savedStorageId);
    return saved ? *saved : plans.first();
}

std::optional<TvLocationPlan> preferredPlan(const QList<TvLocationPlan>& plans,
                                            const std::optional<QString>& savedFolder,
                                            const std::optional<QString>& savedStorageId) {
    const TvLocationPlan* saved = savedPlan(plans, savedFolder, savedStorageId);
    // A saved location that fits wins even if another has more room; the search below is only the
    // fallback.
    if (saved && saved->fits) return *saved;
    const TvLocationPlan* best = nullptr;
    for (const TvLocationPlan& plan : plans) {
        if (!plan.fits) continue;
        // The strict comparison keeps the earlier plan on a tie, and -1 lets a measured plan win
        // over one of unknown space.
        if (!best || plan.remainingBytes.value_or(-1) > best->remainingBytes.value_or(-1)) best = &plan;
    }
    return best ? std::optional<TvLocationPlan>(*best) : std::nullopt;
}

// `available` is a local running total. With 3 GiB needed and 1 kept the target is 4; starting
// from 1 available, watched sizes 2, 2 and 5 give 3, then 5, so the first two are returned.
QList<OfflineItem> pickWatchedToFree(const QList<OfflineItem>& watched, qint64 available, qint64 needed) {
    const qint64 target = needed + kKeptFreeBytes;
    if (available >= target) return {};
    QList<OfflineItem> taken;
    for (const OfflineItem& record : watched) {
        taken.append(record);
        available += record.sizeBytes;
        if (available >= target) return taken;
    }
    // The collected run is dropped here, since deleting all of it would still not make enough
    // room.
    return {};
}

TvSpaceSummary tvSpaceSummary(const QList<OfflineItem>& records, const StorageLocation& location) {
    TvSpaceSummary summary;
    summary.typicalBytes = typicalEpisodeBytes(records);
    // A finished record counts its full size, an unfinished one only the bytes already on disk.
    for (const OfflineItem& record : records)
        if (itemOnLocation(record, location))
            summary.usedBytes += record.status == OfflineStatus::completed ? record.sizeBytes : record.downloadedBytes;
    // The used and typical bytes are filled in by now; the level stays unknown and the episode
    // count 0.
    if (!location.freeBytes) return summary;
    summary.freeBytes = location.freeBytes;
    // Based on the raw free bytes: unlike planLocation, pending downloads are not subtracted. Less
    // free space than the kept gigabyte gives a negative number, which the max turns into 0.
    summary.episodes = std::max<qint64>((*location.freeBytes - kKeptFreeBytes) / episodeDivisor(summary.typicalBytes), 0);
    summary.level = summary.episodes == 0 ? TvSpaceLevel::full
                    : summary.episodes == 1 ? TvSpaceLevel::low
                                            : TvSpaceLevel::ok;
    return summary;
}

std::optional<TvSpaceAlert> tvSpaceAlert(const TvSpaceSummary& summary, const StorageLocation& location,
                                         bool severalLocations) {
    if (!summary.freeBytes || (summary.level != TvSpaceLevel::low && summary.level != TvSpaceLevel::full))
        return std::nullopt;
    const bool internal = location.kind == StorageKind::internal;
    const QString subject = internal ? QStringLiteral("Bộ nhớ TV") : kRemovableName;
    // Plugging in a drive is suggested only when internal storage is the sole location; otherwise
    // the advice is to choose another one.
    const QString remedy = internal && !severalLocations ? QStringLiteral("cắm ổ USB") : QStringLiteral("chọn nơi lưu khác");
    const QString free = formatSize(*summary.freeBytes);
    if (summary.level == TvSpaceLevel::full) {
        return TvSpaceAlert{subject + QStringLiteral(" gần đầy"),
                            QStringLiteral("Còn ") + free + QStringLiteral(", không đủ cho thêm một tập 4K (khoảng ") +
                                formatSize(summary.typicalBytes) + QStringLiteral("). Xóa tập đã xem hoặc ") + remedy +
                                QStringLiteral(" để tải tiếp."),
                            true};
    }
    return TvSpaceAlert{subject + QStringLiteral(" sắp đầy"),
                        QStringLiteral("Còn ") + free + QStringLiteral(", chỉ đủ khoảng ") +
                            QString::number(summary.episodes) + QStringLiteral(" tập 4K nữa. Nên xóa tập đã xem hoặc ") +
                            remedy + QLatin1Char('.'),
                        false};
}

// The first rule that applies wins: one record paused for lack of space sets the heading even
// while another downloads, and a running download hides the wait reason.
QString tvQueueHeader(const QList<OfflineItem>& queue, QueueWait wait, const std::optional<DownloadWindow>& window) {
    if (std::any_of(queue.cbegin(), queue.cend(), isNoSpacePause))
        return QStringLiteral("ĐANG CHỜ · TẠM DỪNG VÌ HẾT CHỖ");
    const QString count = QString::number(queue.size()) + QStringLiteral(" TẬP");
    if (std::any_of(queue.cbegin(), queue.cend(),
                    [](const OfflineItem& record) { return record.status == OfflineStatus::downloading; }))
        return QStringLiteral("ĐANG TẢI · ") + count;
    switch (wait) {
    case QueueWait::waitingWifi: return QStringLiteral("ĐANG CHỜ · CHỜ WI-FI");
    case QueueWait::noNetwork: return QStringLiteral("ĐANG CHỜ · CHỜ CÓ MẠNG");
    case QueueWait::waitingWindow:
        return window ? QStringLiteral("ĐANG CHỜ · TẢI BAN ĐÊM ") + window->label()
                      : QStringLiteral("ĐANG CHỜ · CHỜ GIỜ TẢI BAN ĐÊM");
    case QueueWait::none: break;
    }
    return QStringLiteral("ĐANG CHỜ · ") + count;
}

QString tvQueueLine(const OfflineItem& record, const std::optional<StorageLocation>& location,
                    const std::optional<DownloadProgress>& progress, QueueWait wait) {
    if (!isNoSpacePause(record)) return queueLine(record, progress, wait);
    // Only the missing part is asked for: 4 of 10 GB downloaded shows 6 GB. The clamp covers a
    // record of unknown size.
    const QString need =
        QStringLiteral("Cần ") + formatSize(std::max<qint64>(record.sizeBytes - record.downloadedBytes, 0));
    if (!location || !location->freeBytes) return need + QStringLiteral(" · hết chỗ trống");
    const QString where = location->kind == StorageKind::internal ? QStringLiteral("TV") : kRemovableName;
    return need + kSeparator + where + QStringLiteral(" còn ") + formatSize(*location->freeBytes);
}

QString tvDoneLine(const OfflineItem& record, bool autoDelete) {
    const QString size = formatSize(record.sizeBytes);
    if (!isWatched(record)) return size + kSeparator + watchText(record);
    return size + (autoDelete ? QStringLiteral(" · đã xem xong, sẽ tự xóa") : QStringLiteral(" · đã xem xong"));
}

QString tvNightValue(const std::optional<DownloadWindow>& window) {
    return window ? window->label() : QStringLiteral("Tắt");
}

}  // namespace tavirelo::downloads::tv
