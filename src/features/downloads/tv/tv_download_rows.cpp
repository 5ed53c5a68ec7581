/*
 * Flattens download records into the maps a QML list shows, so the view needs no rules of its own.
 * Finished episodes come first and the queue second, each under a header and only when it has
 * entries. A shared builder gives record rows the same set of keys, and queue rows then overwrite
 * the ones that depend on live state. Separate functions build the options for choosing a location
 * and a night window, and a string for noticing changes in the records' states.
 */
#include "features/downloads/tv/tv_download_rows.h"

#include "core/offline/record_helpers.h"
#include "features/downloads/windows/win_downloads_texts.h"

namespace tavirelo::downloads::tv {

using offline::OfflineStatus;
using offline::formatSize;

namespace {

const QString kPlay = QStringLiteral("play");
const QString kDelete = QStringLiteral("delete");

// `name` is empty except for the prioritize chip, which puts the record id in it to be distinct
// for each row.
QVariantMap chip(const QString& label, const QString& action, bool destructive = false, const QString& name = QString()) {
    return {{QStringLiteral("label"), label},
            {QStringLiteral("action"), action},
            {QStringLiteral("destructive"), destructive},
            {QStringLiteral("name"), name}};
}

QVariantMap header(const QString& key, const QString& text) {
    return {{QStringLiteral("key"), key}, {QStringLiteral("kind"), QStringLiteral("header")}, {QStringLiteral("text"), text}};
}

// The defaults suit a finished row: no warning, full opacity, and -1 for no progress. The kind is
// part of the key, so a record that finishes changes from "tv-queue-…" to "tv-done-…" and counts
// as a new row. Passing both values in one arg() call keeps a percent sign in an id from being
// taken as a placeholder.
QVariantMap row(const QString& kind, const OfflineItem& record, const QString& line, const QVariantList& chips) {
    return {{QStringLiteral("key"), QStringLiteral("tv-%1-%2").arg(kind, record.id())},
            {QStringLiteral("kind"), kind},
            {QStringLiteral("id"), record.id()},
            {QStringLiteral("title"), offline::fullTitleOf(record)},
            {QStringLiteral("thumb"), win::itemImage(record).value_or(QString())},
            {QStringLiteral("line"), line},
            {QStringLiteral("warn"), false},
            {QStringLiteral("opacity"), 1.0},
            {QStringLiteral("progress"), -1.0},
            {QStringLiteral("chips"), chips}};
}

// The likelier action comes first: delete for a watched episode, play for an unwatched one.
QVariantMap doneRow(const OfflineItem& record, bool autoDelete) {
    const QVariantList chips = isWatched(record)
                                   ? QVariantList{chip(QStringLiteral("Xóa"), kDelete, true), chip(QStringLiteral("Xem lại"), kPlay)}
                                   : QVariantList{chip(QStringLiteral("Xem"), kPlay), chip(QStringLiteral("Xóa"), kDelete, true)};
    return row(QStringLiteral("done"), record, tvDoneLine(record, autoDelete), chips);
}

// The order of the tests matters. A queued record that can move ahead must be caught before the
// general queued case, and a pause for lack of space before the plain resume at the end, which
// takes whatever is left.
QVariantMap firstQueueChip(const OfflineItem& record, const QList<OfflineItem>& visible) {
    if (record.status == OfflineStatus::queued && canPrioritize(record, visible))
        return chip(QStringLiteral("Tải trước"), QStringLiteral("prioritize"), false, QStringLiteral("tv-prioritize-") + record.id());
    if (record.status == OfflineStatus::downloading || record.status == OfflineStatus::queued)
        return chip(QStringLiteral("Tạm dừng"), QStringLiteral("pause"));
    if (isNoSpacePause(record)) return chip(QStringLiteral("Giải phóng chỗ"), QStringLiteral("free"));
    if (record.status == OfflineStatus::failed) return chip(QStringLiteral("Thử lại"), QStringLiteral("resume"));
    return chip(QStringLiteral("Tiếp tục"), QStringLiteral("resume"));
}

// Downloaded ÷ total while downloading with a known total, else below 0.
double progressOf(const OfflineItem& record, const std::optional<DownloadProgress>& live) {
    if (record.status != OfflineStatus::downloading) return -1;
    // The live total is used only when positive, since a running download may not know its size
    // yet; the record's size stands in. With 600 of 800 MB done the result is 0.75.
    const qint64 total = live && live->sizeBytes > 0 ? live->sizeBytes : record.sizeBytes;
    // Live bytes replace the stored ones even when they are 0. The clamp below covers a count
    // larger than the total.
    const qint64 done = live ? live->downloadedBytes : record.downloadedBytes;
    return total > 0 ? std::clamp(double(done) / double(total), 0.0, 1.0) : -1;
}

QVariantMap queueRow(const OfflineItem& record, const TvRowsInput& input) {
    std::optional<StorageLocation> location;
    // The first location that contains the record's folder is used. If there is none, for instance
    // because the drive was removed, the line is written without a free-space figure.
    for (const StorageLocation& candidate : input.locations)
        if (itemOnLocation(record, candidate)) {
            location = candidate;
            break;
        }
    // Checked with contains() because value() returns a default object for a missing id, which
    // would pass for real progress.
    const std::optional<DownloadProgress> live =
        input.progress.contains(record.id()) ? std::optional(input.progress.value(record.id())) : std::nullopt;
    QVariantMap shown = row(QStringLiteral("queue"), record, tvQueueLine(record, location, live, input.wait),
                            {firstQueueChip(record, input.visible), chip(QStringLiteral("Hủy"), QStringLiteral("cancel"), true)});
    // insert() replaces the defaults set by row(), so these three lines must come after it.
    shown.insert(QStringLiteral("warn"), isNoSpacePause(record) || record.status == OfflineStatus::failed);
    shown.insert(QStringLiteral("opacity"), record.status == OfflineStatus::downloading ? 1.0 : 0.75);
    shown.insert(QStringLiteral("progress"), progressOf(record, live));
    return shown;
}

}  // namespace

QList<QVariantMap> tvDownloadRows(const TvRowsInput& input) {
    QList<OfflineItem> done;
    // Flattened group by group, so the episodes of one title stay together in the order groupDone
    // gives.
    for (const MovieGroup& group : groupDone(input.visible)) done.append(group.items);
    const QList<OfflineItem> queue = sortQueue(input.visible);
    QList<QVariantMap> rows;
    if (!done.isEmpty()) {
        rows.append(header(QStringLiteral("tv-done-header"), QStringLiteral("TẬP ĐÃ TẢI · %1 TẬP").arg(done.size())));
        for (const OfflineItem& record : done) rows.append(doneRow(record, input.autoDelete));
    }
    if (!queue.isEmpty()) {
        rows.append(header(QStringLiteral("tv-queue-header"), tvQueueHeader(queue, input.wait, input.window)));
        for (const OfflineItem& record : queue) rows.append(queueRow(record, input));
    }
    return rows;
}

// Joins id, status and error code for each record. Byte counts are left out, so download progress
// alone does not change the string, while a pause, a new error, an added record or a different
// order does.
QString tvStorageSignature(const QList<OfflineItem>& records) {
    QStringList entries;
    for (const OfflineItem& record : records)
        entries.append(record.id() + QLatin1Char(':') + offline::offlineStatusName(record.status) + QLatin1Char(':') +
                       record.errorCode.value_or(QString()));
    return entries.join(QLatin1Char('|'));
}

QVariantList tvLocationOptions(const QList<StorageLocation>& locations, const std::optional<StorageLocation>& current) {
    QVariantList options;
    for (const StorageLocation& location : locations) {
        // Compared by id, so the current location is still recognised after its free space has
        // been measured again.
        const bool isCurrent = current && current->id == location.id;
        // The index comes from the full list, so drive numbers here agree with those in the plans
        // made from the same list.
        QString label = tvLocationName(location, removableIndexOf(locations, location));
        if (location.freeBytes) label += QStringLiteral(" · còn ") + formatSize(*location.freeBytes);
        options.append(QVariantMap{{QStringLiteral("key"), QStringLiteral("tv-location-") + location.id},
                                   {QStringLiteral("id"), location.id},
                                   {QStringLiteral("label"), isCurrent ? QStringLiteral("✓ ") + label : label},
                                   {QStringLiteral("current"), isCurrent}});
    }
    return options;
}

// The last two presets have a start greater than their end, so code that uses them cannot assume
// start < end.
QList<DownloadWindow> tvNightPresets() { return {{0, 360}, {60, 360}, {120, 420}, {1320, 360}, {1380, 420}}; }

QVariantList tvNightOptions(const std::optional<DownloadWindow>& current) {
    const QList<DownloadWindow> presets = tvNightPresets();
    // False both when no window is set and when the saved one is not a preset, such as {30, 300}.
    const bool preset = current && presets.contains(*current);
    const auto option = [](const QString& key, int start, int end, const QString& label, bool checked, bool focus) {
        return QVariantMap{{QStringLiteral("key"), key},
                           {QStringLiteral("start"), start},
                           {QStringLiteral("end"), end},
                           {QStringLiteral("label"), checked ? QStringLiteral("✓ ") + label : label},
                           {QStringLiteral("focus"), focus}};
    };
    // -1 for start and end marks the choice without a window. Check mark and focus differ: for a
    // saved window outside the presets nothing is checked, yet this option takes the focus, so one
    // option has it in either case.
    QVariantList options{option(QStringLiteral("tv-night-off"), -1, -1, QStringLiteral("Tắt (tải bất cứ lúc nào)"), !current, !preset)};
    for (const DownloadWindow& window : presets) {
        // An empty optional equals no window, so without a saved one no preset is checked.
        const bool isCurrent = current == window;
        options.append(option(QStringLiteral("tv-night-%1-%2").arg(window.start).arg(window.end), window.start, window.end,
                              window.label(), isCurrent, isCurrent));
    }
    return options;
}

}  // namespace tavirelo::downloads::tv
