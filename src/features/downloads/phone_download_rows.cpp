/*
 * Flattens the download records into one list of rows for the phone page, each a map with a unique
 * key and a kind that says which other fields it has. The user's own records are split by
 * sortQueue() and groupDone() into a queue section and a finished section, and a section without
 * records is left out. Live progress, where there is some, takes precedence over the numbers
 * stored in the record. Other accounts' records never get rows of their own; they are summed up in
 * one closing line.
 */
#include "features/downloads/phone_download_rows.h"

#include "core/offline/record_helpers.h"
#include "features/downloads/downloads_list_rules.h"

#include <algorithm>

namespace tavirelo::downloads {

using offline::OfflineStatus;
using offline::formatSize;
using offline::fullTitleOf;

namespace {

// The poster stands in when the record has no thumbnail; the result is empty when it has neither.
QString thumbOf(const OfflineItem& item) {
    const QString thumb = offline::metaString(item, QStringLiteral("thumb"));
    return thumb.isEmpty() ? offline::metaString(item, QStringLiteral("poster")) : thumb;
}

}  // namespace

// An unfinished record counts with the bytes received so far: one with 200 MB of 700 MB adds 200
// MB to a total, and 700 MB once completed.
qint64 sizeForTotals(const OfflineItem& item) {
    return item.status == OfflineStatus::completed ? item.sizeBytes : item.downloadedBytes;
}

qint64 totalOf(const QList<OfflineItem>& items) {
    qint64 total = 0;
    for (const OfflineItem& item : items) total += sizeForTotals(item);
    return total;
}

QList<QVariantMap> phoneDownloadRows(const PhoneRowsInput& input) {
    const QList<OfflineItem> queue = sortQueue(input.own);
    const QList<MovieGroup> groups = groupDone(input.own);
    QList<QVariantMap> next;
    if (!queue.isEmpty()) {
        next.append({{QStringLiteral("key"), QStringLiteral("section-queue")}, {QStringLiteral("kind"), QStringLiteral("section")},
                     {QStringLiteral("title"), QStringLiteral("ĐANG TẢI")}});
        for (const OfflineItem& item : queue) {
            const QString id = item.id();
            const std::optional<DownloadProgress> progress =
                input.progress.contains(id) ? std::optional(input.progress.value(id)) : std::nullopt;
            // Progress may exist before the size is known, so a reported size below one byte falls
            // back to the record's own.
            const qint64 total = progress && progress->sizeBytes >= 1 ? progress->sizeBytes : item.sizeBytes;
            const qint64 done = progress ? progress->downloadedBytes : item.downloadedBytes;
            // An unknown total gives an empty bar instead of a division by zero. 150 of 600 bytes
            // gives 0.25, and 610 of 600 is held at 1.0 when the size was estimated too low.
            const double fraction = total < 1 ? 0.0 : std::clamp(double(done) / double(total), 0.0, 1.0);
            // A pause counts as a problem only when an error code came with it; a plain pause does
            // not.
            const bool problem = item.status == OfflineStatus::failed || (item.status == OfflineStatus::paused && item.errorCode);
            // The running item has no reason to wait, so the shared wait reason is shown on the
            // other rows only.
            const QueueWait wait = input.runningId == id ? QueueWait::none : input.wait.value_or(QueueWait::none);
            QString action;
            QString actionLabel;
            // Asked first, so a queued item that can be moved ahead offers that instead of a
            // pause.
            if (canPrioritize(item, input.own)) {
                action = QStringLiteral("prioritize");
                actionLabel = QStringLiteral("Tải trước ") + fullTitleOf(item);
            } else if (item.status == OfflineStatus::downloading || item.status == OfflineStatus::queued) {
                action = QStringLiteral("pause");
                actionLabel = QStringLiteral("Tạm dừng tải");
            } else {
                // Failed and paused items share the resume action; only the label differs, a retry
                // for the failed ones.
                action = QStringLiteral("resume");
                actionLabel = item.status == OfflineStatus::failed ? QStringLiteral("Thử tải lại") : QStringLiteral("Tiếp tục tải");
            }
            // The prefix keeps keys apart across kinds: an episode that finishes leaves as "q-"
            // plus its id and comes back as "d-" plus the same id, a new row.
            next.append({{QStringLiteral("key"), QStringLiteral("q-") + id},
                         {QStringLiteral("kind"), QStringLiteral("queue")},
                         {QStringLiteral("id"), id},
                         {QStringLiteral("title"), fullTitleOf(item)},
                         {QStringLiteral("line"), queueLine(item, progress, wait)},
                         {QStringLiteral("fraction"), fraction},
                         {QStringLiteral("problem"), problem},
                         {QStringLiteral("action"), action},
                         {QStringLiteral("actionLabel"), actionLabel},
                         {QStringLiteral("thumb"), thumbOf(item)}});
        }
    }
    if (!groups.isEmpty()) {
        next.append({{QStringLiteral("key"), QStringLiteral("section-done")}, {QStringLiteral("kind"), QStringLiteral("section")},
                     {QStringLiteral("title"), QStringLiteral("ĐÃ TẢI XONG")}});
        for (const MovieGroup& group : groups) {
            // The key is taken from the group's first episode, so each group needs at least one,
            // and the key changes when another episode comes first.
            next.append({{QStringLiteral("key"), QStringLiteral("g-") + group.items.first().id()},
                         {QStringLiteral("kind"), QStringLiteral("group")},
                         {QStringLiteral("title"), group.title},
                         {QStringLiteral("line"), QStringLiteral("%1 tập · ").arg(group.items.size()) + formatSize(group.totalBytes())}});
            for (const OfflineItem& item : group.items) {
                const QString id = item.id();
                // The line uses the full stored size, as the records here are finished. An error
                // message is passed on even so, and is empty when there is none.
                next.append({{QStringLiteral("key"), QStringLiteral("d-") + id},
                             {QStringLiteral("kind"), QStringLiteral("done")},
                             {QStringLiteral("id"), id},
                             {QStringLiteral("title"), fullTitleOf(item)},
                             {QStringLiteral("episodeTitle"), offline::episodeTitleOf(item)},
                             {QStringLiteral("line"), formatSize(item.sizeBytes) + QStringLiteral(" · ") + watchText(item)},
                             {QStringLiteral("error"), item.errorMessage.value_or(QString())},
                             {QStringLiteral("thumb"), thumbOf(item)},
                             {QStringLiteral("opening"), input.openingId == id}});
            }
        }
    }
    // Looks at the user's own records only, so the empty row can be followed by the line about
    // other accounts.
    if (queue.isEmpty() && groups.isEmpty())
        next.append({{QStringLiteral("key"), QStringLiteral("empty")}, {QStringLiteral("kind"), QStringLiteral("empty")}});
    // The size shown comes from totalOf(), so other accounts' unfinished downloads count with the
    // bytes they have received.
    if (!input.others.isEmpty())
        next.append({{QStringLiteral("key"), QStringLiteral("others")},
                     {QStringLiteral("kind"), QStringLiteral("others")},
                     {QStringLiteral("text"), QStringLiteral("Có %1 tập của tài khoản khác trên máy (").arg(input.others.size()) +
                                                  formatSize(totalOf(input.others)) +
                                                  QStringLiteral("). Chỉ tài khoản đó xem được.")}});
    return next;
}

}  // namespace tavirelo::downloads
