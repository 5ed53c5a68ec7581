#pragma once

// The rules of the confirm-download sheet: which source of an episode is downloaded for a variant choice,
// the variants offered across the episodes, an episode row's label, the state of an offered episode among the
// account's downloads, the bytes still to come in a folder, the storage picker's line, and the locations
// offered (the saved Windows folder is a location of its own).

#include "core/layout/app_layout.h"
#include "core/offline/download_settings.h"
#include "core/offline/offline_item.h"
#include "core/offline/storage_locations.h"
#include "core/player/display_caps.h"
#include "core/player/variant_selection.h"
#include "data/catalog/episode.h"

#include <QtCore/QList>
#include <QtCore/QPair>

#include <optional>

namespace tavirelo::downloads {

enum class EpisodeDownloadState { available, done, queued, unavailable };


// The single-file MKV source the variant selection picks for the episode; only the choice's variant counts.
std::optional<EpisodeSource> pickSourceForDownload(const Episode& episode, const player::DisplayCaps& caps,
                                                   layout::DeviceKind deviceKind, const player::VariantChoice& choice = {});
// The variants of the episodes' MKV sources with the label of the first source of each, in the order
// dv, hdr, hq, sdr, standard, h264.
QList<QPair<player::SourceVariant, QString>> variantChoicesOf(const QList<Episode>& episodes);
// The title (else the alias, else "Tập") and " · " with the duration when one is known.
QString episodeRowLabel(const Episode& episode, const std::optional<EpisodeSource>& source);
// Done or in the queue among the account's records, else whether a source can be downloaded at all.
EpisodeDownloadState episodeState(const Episode& episode, const QList<offline::OfflineItem>& ownRecords,
                                  const player::DisplayCaps& caps, layout::DeviceKind deviceKind);
// The bytes still to come of the records in the queue whose folder is exactly `path`, whoever owns them.
qint64 pendingIn(const QString& path, const QList<offline::OfflineItem>& records);
// "Còn 20,0 GB · đủ khoảng 6 tập", or "Không đọc được chỗ trống".
QString storagePickerLine(const offline::StorageLocation& location);
// The listed locations and, when a Windows folder is saved, that folder as a location of its own first, so
// that pickLocation chooses it.
QList<offline::StorageLocation> downloadLocations(const QList<offline::StorageLocation>& listed,
                                                  const offline::DownloadSettings& settings,
                                                  std::optional<qint64> savedFolderFreeBytes);

}  // namespace tavirelo::downloads
