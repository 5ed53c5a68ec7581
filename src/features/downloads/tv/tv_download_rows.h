#pragma once

// The TV downloads page's rows and the options of its two pickers, built whole from the values passed in:
// the finished episodes under their heading, then the queue under its own, each row with its line, tone,
// opacity, progress and chips; the signature that tells when free space is worth reading again. Each row
// and option is a map with a stable "key", so the list model changes only what differs.
//
//     rows.setRows(tvDownloadRows({.visible = mine, .locations = listed, .progress = progress}));

#include "data/downloads/downloads_service.h"
#include "features/downloads/tv/tv_download_plan.h"

#include <QtCore/QVariantMap>

#include <optional>

namespace tavirelo::downloads::tv {

struct TvRowsInput {
    QList<OfflineItem> visible;  // the signed-in account's records, in store order
    QList<StorageLocation> locations;
    ProgressById progress;
    QueueWait wait = QueueWait::none;  // none until the queue has told
    std::optional<DownloadWindow> window;
    bool autoDelete = false;
};

// Rows of kind "header" ({text}) and "done" / "queue" ({id, title, line, warn, thumb, opacity, progress (below
// 0: no bar), chips [{label, action, destructive, name}]}); actions are "play", "delete", "cancel", "pause",
// "resume", "prioritize" and "free".
QList<QVariantMap> tvDownloadRows(const TvRowsInput& input);

// Each record's id, status and error code: progress leaves it unchanged.
QString tvStorageSignature(const QList<OfflineItem>& records);

// One option per location, in list order: {key, id, label, current}.
QVariantList tvLocationOptions(const QList<StorageLocation>& locations, const std::optional<StorageLocation>& current);

// The windows offered by the night picker.
QList<DownloadWindow> tvNightPresets();
// "Tắt (tải bất cứ lúc nào)" then the presets: {key, start, end (both -1 for off), label, focus}; the option
// equal to the current window is checked and focused, the off option focused when none is.
QVariantList tvNightOptions(const std::optional<DownloadWindow>& current);

}  // namespace tavirelo::downloads::tv
