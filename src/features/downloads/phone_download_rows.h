#pragma once

// The rows of the phone downloads page, built whole from the records on every snapshot and progress tick:
// the queue (running first), the finished episodes grouped by title, the empty state and the row of other
// accounts' episodes. Each row is a map with a stable "key", so the list model changes only what differs.

#include "data/downloads/downloads_service.h"

#include <QtCore/QVariantMap>

#include <optional>

namespace tavirelo::downloads {

struct PhoneRowsInput {
    QList<OfflineItem> own;  // the signed-in account's records, in the store's queue order
    QList<OfflineItem> others;
    ProgressById progress;
    std::optional<QueueWait> wait;  // none while the queue has not told
    std::optional<QString> runningId;
    QString openingId;  // the finished episode being opened, empty when none
};

QList<QVariantMap> phoneDownloadRows(const PhoneRowsInput& input);

// What a record adds to the page's totals: a finished one its whole size, the others what is on the disk.
qint64 sizeForTotals(const OfflineItem& item);
qint64 totalOf(const QList<OfflineItem>& items);

}  // namespace tavirelo::downloads
