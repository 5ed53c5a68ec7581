#pragma once

// The TV's download planning: for each storage location whether an episode fits while a gigabyte stays free,
// what is left afterwards, which watched episodes could make room, and the texts of the TV downloads list
// built from the same figures. Plain functions over the values passed in: nothing here reads providers,
// files or the clock.

#include "core/offline/download_progress.h"
#include "core/offline/download_queue.h"
#include "core/offline/download_window.h"
#include "core/offline/offline_item.h"
#include "core/offline/storage_locations.h"
#include "features/downloads/downloads_list_rules.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tavirelo::downloads::tv {

using offline::DownloadProgress;
using offline::DownloadWindow;
using offline::OfflineItem;
using offline::QueueWait;
using offline::StorageLocation;

enum class TvPlanTone { ok, warn, block, unknown };
enum class TvSpaceLevel { ok, low, full, unknown };

// The verdict for one storage location.
struct TvLocationPlan {
    StorageLocation location;
    QString name;
    QString shortName;
    bool fits = false;  // also when the free space is unknown
    TvPlanTone tone = TvPlanTone::unknown;
    QString message;
    // Free bytes less what records waiting there still download, never below 0; none when not known.
    std::optional<qint64> availableBytes;
    // availableBytes less the episode: negative when it does not fit; none when not known.
    std::optional<qint64> remainingBytes;

    bool operator==(const TvLocationPlan&) const = default;
};

// The location new downloads go to.
struct TvSpaceSummary {
    TvSpaceLevel level = TvSpaceLevel::unknown;
    std::optional<qint64> freeBytes;
    qint64 usedBytes = 0;
    qint64 typicalBytes = 0;
    qint64 episodes = 0;  // typical episodes that fit above the kept gigabyte; 0 when not known

    // "Còn trống 8,0 GB, đủ khoảng 2 tập", or "Chưa đọc được chỗ trống".
    QString freeLine() const;
};

struct TvSpaceAlert {
    QString title;
    QString body;
    bool severe = false;  // full rather than nearly full

    bool operator==(const TvSpaceAlert&) const = default;
};

// The record's folder is the location's folder or lies inside it, whichever slashes either uses.
bool itemOnLocation(const OfflineItem& record, const StorageLocation& location);
// Paused because the disk was full.
bool isNoSpacePause(const OfflineItem& record);
// Watched to the end.
bool isWatched(const OfflineItem& record);
// The account's finished, watched records on the location, the oldest finished first: another account's
// downloads are never given up for room.
QList<OfflineItem> watchedOn(const QList<OfflineItem>& records, const StorageLocation& location,
                             const QString& accountId);
// What the queued and running records on the location still download, `exceptId`'s left out.
qint64 pendingBytesOn(const QList<OfflineItem>& records, const StorageLocation& location,
                      const std::optional<QString>& exceptId = std::nullopt);
// The mean size of the finished downloads; `fallback` (else 3 GiB) without one.
qint64 typicalEpisodeBytes(const QList<OfflineItem>& records, qint64 fallback = kTypicalEpisodeBytes);
// The location's place among the removable ones, at least 1.
int removableIndexOf(const QList<StorageLocation>& locations, const StorageLocation& location);
QString tvLocationName(const StorageLocation& location, int removableIndex);
QString tvLocationShort(const StorageLocation& location, int removableIndex);

// `needed` 0: the episode's size is not known.
TvLocationPlan planLocation(qint64 typical, qint64 needed, const StorageLocation& location, const QString& name,
                            qint64 pending, const QString& shortName);
// One plan per location, in their order; `exceptId` is a queued record being planned again.
QList<TvLocationPlan> planLocations(qint64 needed, const QList<OfflineItem>& records,
                                    const QList<StorageLocation>& locations,
                                    const std::optional<QString>& exceptId = std::nullopt);
// The saved location's plan, else the first.
std::optional<TvLocationPlan> primaryPlan(const QList<TvLocationPlan>& plans, const std::optional<QString>& savedFolder,
                                          const std::optional<QString>& savedStorageId);
// The saved location's plan when it fits, else the fitting one with the most room left.
std::optional<TvLocationPlan> preferredPlan(const QList<TvLocationPlan>& plans,
                                            const std::optional<QString>& savedFolder,
                                            const std::optional<QString>& savedStorageId);
// The shortest oldest-first run of `watched` whose deletion leaves the episode and a gigabyte room; empty
// when nothing needs to go or even all of them would not do.
QList<OfflineItem> pickWatchedToFree(const QList<OfflineItem>& watched, qint64 available, qint64 needed);

TvSpaceSummary tvSpaceSummary(const QList<OfflineItem>& records, const StorageLocation& location);
std::optional<TvSpaceAlert> tvSpaceAlert(const TvSpaceSummary& summary, const StorageLocation& location,
                                         bool severalLocations);

// The queue section's heading.
QString tvQueueHeader(const QList<OfflineItem>& queue, QueueWait wait, const std::optional<DownloadWindow>& window);
// A queued record's line; a record paused for lack of space says what it needs and what the location has.
QString tvQueueLine(const OfflineItem& record, const std::optional<StorageLocation>& location,
                    const std::optional<DownloadProgress>& progress, QueueWait wait);
// A finished record's line.
QString tvDoneLine(const OfflineItem& record, bool autoDelete);
// The night window's value: "Tắt" or its hours.
QString tvNightValue(const std::optional<DownloadWindow>& window);

}  // namespace tavirelo::downloads::tv
