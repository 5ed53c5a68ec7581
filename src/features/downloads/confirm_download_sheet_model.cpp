/*
 * Keeps the choices made on the sheet (ticked episodes, variant, location) over inputs that stay
 * fixed while it is open. What the view shows is computed on request: the ticks and the variant
 * give the picks, the picks give the size needed, and that with the location gives the storage
 * verdict. Each accepted change emits changed so that the view reads again. Submitting runs
 * detached and ends in finished with the count, or in an error text and a sheet that can be used
 * again.
 */
#include "features/downloads/confirm_download_sheet_model.h"

#include "core/offline/record_helpers.h"
#include "data/catalog/episode_sessions.h"
#include "features/player/watch_rules.h"
#include "toolkit/async/detached.h"

namespace tavirelo::downloads {

using offline::NetworkKind;

namespace {

QString statusText(EpisodeDownloadState state, const std::optional<EpisodeSource>& source) {
    switch (state) {
    case EpisodeDownloadState::done: return QStringLiteral("Đã tải");
    case EpisodeDownloadState::queued: return QStringLiteral("Đang tải");
    case EpisodeDownloadState::unavailable: return QStringLiteral("Chưa tải được");
    case EpisodeDownloadState::available: break;
    }
    // Only an available episode gets here. It may still lack the variant now chosen, and a size
    // below 1 counts as unknown.
    if (!source) return QStringLiteral("Không có bản này");
    return source->sizeBytes < 1 ? QStringLiteral("?") : offline::formatSize(source->sizeBytes);
}

QString toneName(StorageTone tone) {
    switch (tone) {
    case StorageTone::ok: return QStringLiteral("ok");
    case StorageTone::warn: return QStringLiteral("warn");
    case StorageTone::block: return QStringLiteral("block");
    case StorageTone::unknown: break;
    }
    return QStringLiteral("unknown");
}

// Unknown sizes are left out of both sum and count: 0, 4 and 8 give 12 / 2 = 6. A result of 0
// means that no size was known, which perEpisode tests for.
qint64 meanOfPositive(const QList<qint64>& sizes) {
    qint64 sum = 0;
    qint64 count = 0;
    for (qint64 size : sizes)
        if (size > 0) {
            sum += size;
            ++count;
        }
    return count > 0 ? sum / count : 0;
}

}  // namespace

ConfirmDownloadSheetModel::ConfirmDownloadSheetModel(ConfirmDownloadInputs inputs, ConfirmDownloadActions actions,
                                                     QObject* parent)
    : QObject(parent), inputs_(std::move(inputs)), actions_(std::move(actions)) {
    variants_ = variantChoicesOf(inputs_.episodes);
    locationId_ = inputs_.initialLocationId;
    // States are worked out once, from the records given at opening, and do not follow downloads
    // that progress meanwhile. Available episodes start ticked.
    for (const Episode& episode : inputs_.episodes) {
        const EpisodeDownloadState state = episodeState(episode, inputs_.ownRecords, inputs_.caps, inputs_.deviceKind);
        states_.insert(episode.id, state);
        if (state == EpisodeDownloadState::available) selected_.insert(episode.id);
    }
}

std::optional<EpisodeSource> ConfirmDownloadSheetModel::sourceOf(const Episode& episode) const {
    return pickSourceForDownload(episode, inputs_.caps, inputs_.deviceKind, choice_);
}

EpisodeDownloadState ConfirmDownloadSheetModel::stateOf(const Episode& episode) const {
    // An id that was not among the inputs counts as unavailable, so it cannot be ticked.
    return states_.value(episode.id, EpisodeDownloadState::unavailable);
}

// Follows the order of the offered episodes, not the order of ticking. A ticked episode without
// the chosen variant is skipped but stays ticked: with three ticked and two of them in HDR,
// choosing HDR gives two picks, and going back to automatic gives three again.
QList<DownloadPick> ConfirmDownloadSheetModel::picks() const {
    QList<DownloadPick> picks;
    for (const Episode& episode : inputs_.episodes) {
        if (!selected_.contains(episode.id)) continue;
        const std::optional<EpisodeSource> source = sourceOf(episode);
        if (!source) continue;
        // The label with the frame rate is made from the play source, found by id; it stays empty
        // when none matches.
        QString label;
        for (const player::PlaySource& play : player::playSourcesOf(episode))
            if (play.id == source->id) {
                label = player::variantLabelWithFps(play);
                break;
            }
        picks.append(DownloadPick{episode, *source, label});
    }
    return picks;
}

// A source of unknown size adds 0, so the total can be lower than the real need.
qint64 ConfirmDownloadSheetModel::need(const QList<DownloadPick>& picks) const {
    qint64 total = 0;
    for (const DownloadPick& pick : picks) total += pick.source.sizeBytes;
    return total;
}

// The mean known size of the picks, else of every offered episode's source, else 3 GB.
qint64 ConfirmDownloadSheetModel::perEpisode(const QList<DownloadPick>& picks) const {
    QList<qint64> sizes;
    // Zero sizes may go in, since the mean ignores them. If the picks have sizes 0 and 0 while the
    // offered episodes have 2 GB and 4 GB, the second round gives 3 GB.
    for (const DownloadPick& pick : picks) sizes.append(pick.source.sizeBytes);
    qint64 mean = meanOfPositive(sizes);
    if (mean > 0) return mean;
    sizes.clear();
    for (const Episode& episode : inputs_.episodes)
        if (const std::optional<EpisodeSource> source = sourceOf(episode)) sizes.append(source->sizeBytes);
    mean = meanOfPositive(sizes);
    return mean > 0 ? mean : kTypicalEpisodeBytes;
}

// chooseLocation does not check its id, so an unknown one falls back to the first location here,
// and an empty list gives a default-constructed one.
offline::StorageLocation ConfirmDownloadSheetModel::location() const {
    for (const offline::StorageLocation& location : inputs_.locations)
        if (location.id == locationId_) return location;
    return inputs_.locations.value(0);
}

StorageVerdict ConfirmDownloadSheetModel::verdict() const {
    const QList<DownloadPick> chosen = picks();
    const offline::StorageLocation place = location();
    // The pending bytes come from the records of all accounts, because their unfinished downloads
    // will take space in the same folder.
    return storageVerdict(perEpisode(chosen), int(chosen.size()), place.freeBytes, place.name,
                          pendingIn(place.path, inputs_.allRecords), need(chosen));
}

// A network of unclear kind counts as metered, so the user is warned about cost rather than
// surprised by it.
bool ConfirmDownloadSheetModel::metered() const {
    return inputs_.network == NetworkKind::cellular || inputs_.network == NetworkKind::other;
}

// With one variant or none there is nothing to choose and no chips show. The first chip stands for
// automatic, so the chip at position n belongs to index n - 1 of chooseVariant, and -1 is
// automatic.
QVariantList ConfirmDownloadSheetModel::variantChips() const {
    if (variants_.size() <= 1) return {};
    const bool automatic = !choice_.variant && !choice_.kind;
    QVariantList chips{QVariantMap{{QStringLiteral("label"), QStringLiteral("Tự động")}, {QStringLiteral("selected"), automatic}}};
    for (const auto& [variant, label] : variants_)
        chips.append(QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("selected"), choice_.variant == variant}});
    return chips;
}

QVariantList ConfirmDownloadSheetModel::rows() const {
    const QList<SessionListEntry<Episode>> entries =
        sessionListEntries<Episode>(inputs_.episodes, [](const Episode& episode) { return episode.session; });
    QVariantList rows;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const SessionListEntry<Episode>& entry = entries.at(i);
        if (entry.header) {
            // A header row carries only this key, so the view has to look for it before reading
            // the others.
            rows.append(QVariantMap{{QStringLiteral("header"), *entry.header}});
            continue;
        }
        const Episode& episode = *entry.item;
        const EpisodeDownloadState state = stateOf(episode);
        const std::optional<EpisodeSource> source = sourceOf(episode);
        // Same condition as in toggle: the episode must be available and have a source in the
        // chosen variant.
        const bool enabled = state == EpisodeDownloadState::available && source.has_value();
        const QString tone = enabled ? QStringLiteral("bright")
                                     : state == EpisodeDownloadState::done ? QStringLiteral("done") : QStringLiteral("grey");
        // The tick is hidden while a row is disabled even though the selection keeps the id, so
        // the visible ticks agree with picks().
        rows.append(QVariantMap{{QStringLiteral("id"), episode.id},
                                {QStringLiteral("label"), episodeRowLabel(episode, source)},
                                {QStringLiteral("status"), statusText(state, source)},
                                {QStringLiteral("enabled"), enabled},
                                {QStringLiteral("checked"), enabled && selected_.contains(episode.id)},
                                {QStringLiteral("tone"), tone},
                                {QStringLiteral("last"), i == entries.size() - 1}});
    }
    return rows;
}

QString ConfirmDownloadSheetModel::needText() const { return offline::formatSize(need(picks())); }

// The selected mark compares with the resolved location, not the stored id, so the fallback
// location shows as selected too.
QVariantList ConfirmDownloadSheetModel::locations() const {
    QVariantList list;
    for (const offline::StorageLocation& place : inputs_.locations)
        list.append(QVariantMap{{QStringLiteral("id"), place.id},
                                {QStringLiteral("name"), place.name},
                                {QStringLiteral("line"), place.freeBytes ? QStringLiteral("còn ") + offline::formatSize(*place.freeBytes)
                                                                         : QStringLiteral("không rõ chỗ trống")},
                                {QStringLiteral("selected"), place.id == location().id}});
    return list;
}

QString ConfirmDownloadSheetModel::freeText() const {
    const std::optional<qint64> free = location().freeBytes;
    return free ? QStringLiteral("Đang trống ") + offline::formatSize(*free) : QStringLiteral("Không rõ chỗ trống");
}

QString ConfirmDownloadSheetModel::afterText() const {
    const StorageVerdict shown = verdict();
    // A blocking verdict hides the remaining bytes, even when they are known.
    if (shown.tone == StorageTone::block) return QStringLiteral("không đủ");
    return shown.bytesAfter ? offline::formatSize(*shown.bytesAfter) : QStringLiteral("?");
}

QString ConfirmDownloadSheetModel::verdictTone() const { return toneName(verdict().tone); }

// No network is tested first because metered() is false for it and would give an empty note. On a
// metered network the Wi-Fi setting decides between saying that downloads wait and naming the
// cost.
QString ConfirmDownloadSheetModel::note() const {
    if (inputs_.network == NetworkKind::none)
        return QStringLiteral("Đang không có mạng. Các tập sẽ vào hàng đợi và tự tải khi có mạng.");
    if (!metered()) return {};
    if (inputs_.wifiOnly)
        return QStringLiteral("Bạn đang dùng dữ liệu di động. Mặc định chờ có Wi-Fi mới tải (Cài đặt › Chỉ tải khi có Wi-Fi).");
    return QStringLiteral("Bạn đang dùng dữ liệu di động và đã tắt \"Chỉ tải khi có Wi-Fi\": tải ngay sẽ tốn khoảng ") +
           needText() + QLatin1Char('.');
}

// Branches like note(), so an icon is present exactly when there is a note.
QString ConfirmDownloadSheetModel::noteIcon() const {
    if (inputs_.network == NetworkKind::none) return QStringLiteral("wifiOff");
    return metered() ? QStringLiteral("signal") : QString();
}

// On a metered network with Wi-Fi only switched on, this label is about waiting, and outlineLabel
// offers the immediate download with its cost. With Wi-Fi only off, the cost moves into this
// label.
QString ConfirmDownloadSheetModel::bigLabel() const {
    const QString cost = QStringLiteral("Tải ngay bằng dữ liệu di động (tốn ") + needText() + QLatin1Char(')');
    if (metered()) return inputs_.wifiOnly ? QStringLiteral("Tải khi có Wi-Fi") : cost;
    if (inputs_.network == NetworkKind::none)
        return inputs_.wifiOnly ? QStringLiteral("Tải khi có Wi-Fi") : QStringLiteral("Tải khi có mạng");
    return QStringLiteral("Tải ngay");
}

// Empty whenever the big label already covers the only way to download.
QString ConfirmDownloadSheetModel::outlineLabel() const {
    if (!metered() || !inputs_.wifiOnly) return {};
    return QStringLiteral("Tải ngay bằng dữ liệu di động (tốn ") + needText() + QLatin1Char(')');
}

void ConfirmDownloadSheetModel::toggle(const QString& episodeId) {
    for (const Episode& episode : inputs_.episodes) {
        if (episode.id != episodeId) continue;
        // A row that is not enabled is ignored without a signal.
        if (stateOf(episode) != EpisodeDownloadState::available || !sourceOf(episode)) return;
        // remove() returns false when the id was not ticked, so this one line flips the tick
        // either way.
        if (!selected_.remove(episodeId)) selected_.insert(episodeId);
        emit changed();
        return;
    }
}

// A negative index means automatic, and an index past the end is ignored without a signal. The
// ticks are left alone, so only picks() changes with the variant.
void ConfirmDownloadSheetModel::chooseVariant(int index) {
    if (index < 0) {
        choice_ = {};
    } else if (index < variants_.size()) {
        choice_ = player::VariantChoice{variants_.at(index).first, player::SourceKind::mkv, std::nullopt};
    } else {
        return;
    }
    emit changed();
}

// Changes the sheet only; the location is saved on submit, so closing the sheet leaves the saved
// one as it was.
void ConfirmDownloadSheetModel::chooseLocation(const QString& id) {
    locationId_ = id;
    emit changed();
}

void ConfirmDownloadSheetModel::submit(bool allowCellular) {
    // The busy flag keeps a second press from queueing the same episodes twice while the first is
    // still running.
    if (busy_ || picks().isEmpty() || verdict().blocks) return;
    runDetached(runSubmit(allowCellular));
}

QCoro::Task<> ConfirmDownloadSheetModel::runSubmit(bool allowCellular) {
    const AliveToken alive = life_.alive();
    // Taken before the first wait, so ticks or a variant changed during the run do not alter what
    // is queued.
    const QList<DownloadPick> chosen = picks();
    busy_ = true;
    error_.clear();
    emit changed();
    const offline::StorageLocation place = location();
    std::optional<int> count;
    try {
        // Saved only when it differs from the location the sheet opened with. If saving throws,
        // nothing is queued; if queueing throws, the new location stays saved.
        if (place.id != inputs_.initialLocationId) co_await actions_.saveLocation(place.path, place.id);
        // The count stays empty after any exception, which is how a failure is told from zero
        // episodes queued.
        count = co_await actions_.enqueue(place.path, inputs_.detail, chosen, inputs_.userId, allowCellular);
    } catch (...) {
    }
    // The life token is tested first because shown_ belongs to the model, which may be gone by
    // now.
    if (!alive || !shown_) co_return;
    // Zero also counts as finished. The busy flag stays set on this path, so the sheet accepts no
    // further submit.
    if (count) {
        emit finished(*count);
        co_return;
    }
    // Only a failure frees the sheet again; ticks, variant and location are kept, so the user can
    // simply retry.
    busy_ = false;
    error_ = kQueueFailed;
    emit changed();
}

}  // namespace tavirelo::downloads
