/*
 * Works out what the sheet may offer from its arguments alone, keeping no state between calls.
 * Source picking is the centre: an episode's sources are cut down to MKV and to the chosen
 * variant, the shared variant selection chooses among them, and the winner is traced back to the
 * episode's own record. The episode state relies on that same pick to tell whether a download is
 * possible. The remaining functions build labels, storage figures and the location list.
 */
#include "features/downloads/confirm_download_rules.h"

#include "core/offline/record_helpers.h"
#include "core/offline/win_download_folder.h"
#include "data/format/formatting.h"
#include "features/downloads/downloads_list_rules.h"
#include "features/player/watch_rules.h"

#include <QtCore/QMap>

#include <algorithm>

namespace tavirelo::downloads {

using player::PlaySource;
using player::SourceKind;
using player::SourceVariant;

namespace {

// Keeps the order of playSourcesOf, which decides whose label variantChoicesOf takes.
QList<PlaySource> mkvSourcesOf(const Episode& episode) {
    QList<PlaySource> mkv;
    for (const PlaySource& source : player::playSourcesOf(episode))
        if (source.kind == SourceKind::mkv) mkv.append(source);
    return mkv;
}

// Caps one record at 2^50 bytes so that a corrupt size cannot overflow the sum: it takes 8192
// records at the cap to reach 2^63.
constexpr qint64 kLargestPending = qint64(1) << 50;

}  // namespace

std::optional<EpisodeSource> pickSourceForDownload(const Episode& episode, const player::DisplayCaps& caps,
                                                   layout::DeviceKind deviceKind, const player::VariantChoice& choice) {
    QList<PlaySource> sources = mkvSourcesOf(episode);
    // An episode without the chosen variant has nothing to download for it, whatever the selection falls back to.
    if (choice.variant)
        sources.removeIf([&](const PlaySource& source) { return !player::matchesVariant(source, *choice.variant); });
    if (sources.isEmpty()) return std::nullopt;
    // Only the variant is passed on; the choice's kind is not needed because the list already
    // holds nothing but MKV.
    player::VariantPreferences preferences;
    preferences.choice.variant = choice.variant;
    const player::VariantSelection selection = player::selectVariant(caps, deviceKind, sources, preferences);
    if (!selection.selected) return std::nullopt;
    // The selection works on play sources while the caller needs the episode's source, so the two
    // are matched by id.
    for (const EpisodeSource& source : episode.sources)
        if (source.id == selection.selected->id) return source;
    return std::nullopt;
}

QList<QPair<SourceVariant, QString>> variantChoicesOf(const QList<Episode>& episodes) {
    QMap<SourceVariant, QString> labels;
    for (const Episode& episode : episodes)
        for (const PlaySource& source : mkvSourcesOf(episode))
            if (!labels.contains(source.variant)) labels.insert(source.variant, player::variantLabel(source));
    QList<QPair<SourceVariant, QString>> choices;
    // The map sorts by enum value, so the display order is spelled out here. A variant missing
    // from this list would not be offered at all.
    for (SourceVariant variant : {SourceVariant::dv, SourceVariant::hdr, SourceVariant::hq, SourceVariant::sdr,
                                  SourceVariant::standard, SourceVariant::h264})
        if (labels.contains(variant)) choices.append({variant, labels.value(variant)});
    return choices;
}

QString episodeRowLabel(const Episode& episode, const std::optional<EpisodeSource>& source) {
    QString label = !episode.title.isEmpty() ? episode.title : !episode.alias.isEmpty() ? episode.alias : QStringLiteral("Tập");
    // The chosen source's duration wins when positive. With 0 there and 1440 on the episode, 1440
    // is shown; with neither, the label is the title alone.
    const double duration = source && source->durationSec > 0 ? source->durationSec : episode.durationSec();
    if (duration > 0) label += QStringLiteral(" · ") + formatDurationText(duration);
    return label;
}

EpisodeDownloadState episodeState(const Episode& episode, const QList<offline::OfflineItem>& ownRecords,
                                  const player::DisplayCaps& caps, layout::DeviceKind deviceKind) {
    bool queued = false;
    for (const offline::OfflineItem& record : ownRecords) {
        if (record.episodeId != episode.id) continue;
        // A completed record settles the state at once, while a queued one is only remembered
        // because a completed one may follow: queued then completed gives done.
        if (record.status == offline::OfflineStatus::completed) return EpisodeDownloadState::done;
        queued = queued || isInQueue(record);
    }
    if (queued) return EpisodeDownloadState::queued;
    // No variant choice is passed, so availability does not depend on the variant picked in the
    // sheet.
    return pickSourceForDownload(episode, caps, deviceKind) ? EpisodeDownloadState::available
                                                            : EpisodeDownloadState::unavailable;
}

qint64 pendingIn(const QString& path, const QList<offline::OfflineItem>& records) {
    qint64 pending = 0;
    // The lower clamp keeps an unknown size from reducing the sum: 800 with 300 downloaded adds
    // 500, and 0 with 40 downloaded adds 0, not -40.
    for (const offline::OfflineItem& record : records)
        if (record.dirPath == path && isInQueue(record))
            pending += std::clamp<qint64>(record.sizeBytes - record.downloadedBytes, 0, kLargestPending);
    return pending;
}

QString storagePickerLine(const offline::StorageLocation& location) {
    if (!location.freeBytes) return QStringLiteral("Không đọc được chỗ trống");
    // Whole episodes only, after the reserve is set aside. With 1 unit kept and 3 per episode, 9
    // free gives 8 / 3 = 2; space below the reserve gives 0 rather than a negative count.
    const qint64 fits = std::max<qint64>(0, (*location.freeBytes - kKeptFreeBytes) / kTypicalEpisodeBytes);
    return QStringLiteral("Còn ") + offline::formatSize(*location.freeBytes) + QStringLiteral(" · đủ khoảng %1 tập").arg(fits);
}

QList<offline::StorageLocation> downloadLocations(const QList<offline::StorageLocation>& listed,
                                                  const offline::DownloadSettings& settings,
                                                  std::optional<qint64> savedFolderFreeBytes) {
    if (!settings.hasLocation() || settings.storageId != offline::kWinFolderStorageId) return listed;
    // The path comparison is exact and keeps a folder that is already listed from appearing twice.
    const bool alreadyListed = std::any_of(listed.cbegin(), listed.cend(), [&](const offline::StorageLocation& location) {
        return location.path == *settings.dir;
    });
    if (alreadyListed) return listed;
    // The free bytes may be none here; the folder is still offered, and storagePickerLine then
    // says that the space could not be read.
    QList<offline::StorageLocation> locations{offline::StorageLocation{offline::kWinFolderStorageId,
                                                                       offline::StorageKind::internal,
                                                                       QStringLiteral("Thư mục đã chọn"), *settings.dir,
                                                                       savedFolderFreeBytes}};
    locations.append(listed);
    return locations;
}

}  // namespace tavirelo::downloads
